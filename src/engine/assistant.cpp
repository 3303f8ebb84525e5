/*
 * Runs the free assistant section in three commands: save, check, then run once.
 * assistant_save_args builds the save's arguments from the task codes and the stored settings.
 * assistant_check_lines turns the check result into log lines. A failed save or check is only
 * logged, and the run command is sent anyway.
 */
#include "engine/assistant.h"

#include "data/game_data.h"
#include "data/json_fields.h"
#include "engine/gateway.h"
#include "engine/truth.h"

namespace omra {
namespace {

// The assistant's section the tool drives: the free ("miễn phí") one.
constexpr const char* kSection = "mien";

// Gives null for a non-array or an empty array, so the caller can move on to the next place the
// entries may be.
const Json& non_empty_array(const Json& v) {
  return v.is_array() && !v.empty() ? v : null_json();
}

}  // namespace

Json assistant_save_args(const std::vector<std::string>& codes, const Json& cfg,
                         Json (*default_params)(const std::string& code)) {
  Json chon = Json::object();
  Json xu = Json::object();
  Json ts = Json::object();
  const Json& stored_xu = json_member(cfg, "xu");
  const Json& stored_ts = json_member(cfg, "ts");
  for (const std::string& code : codes) {
    chon[code] = 1u;
    if (flag_on(json_member(stored_xu, code))) xu[code] = 1u;
    // A stored entry is copied as it is, even a null one. Only a missing key falls back to
    // default_params.
    if (stored_ts.is_object() && stored_ts.contains(code))
      ts[code] = stored_ts[code];
    else
      ts[code] = default_params(code);
  }
  Json args{{"phan", kSection}, {"chon", std::move(chon)}, {"ts", std::move(ts)}};
  // With no "xu" flag on, the member is left out rather than sent as an empty object.
  if (!xu.empty()) args["xu"] = std::move(xu);
  return args;
}

std::vector<std::string> assistant_check_lines(const Json& result) {
  const Json& meta = json_member(result, "meta");
  // Entries are taken from the first that is present: a non-empty meta "kiem", then a non-empty
  // meta "ds", then the result's own "kiem". That last one is read only if it is an array.
  const Json* entries = &non_empty_array(json_member(meta, "kiem"));
  if (entries->is_null()) entries = &non_empty_array(json_member(meta, "ds"));
  if (entries->is_null()) entries = &json_member(result, "kiem");
  std::vector<std::string> lines;
  if (entries->is_array()) {
    for (const Json& entry : *entries) {
      std::string name = json_string(entry, "ten");
      // "ten" falls back to "ma" and "chu" falls back to "ly". An entry with none of these still
      // gives a line with empty parts.
      if (name.empty()) name = json_string(entry, "ma");
      std::string why = json_string(entry, "chu");
      if (why.empty()) why = json_string(entry, "ly");
      std::string line = "  · Kiểm tra: " + name;
      line += " — ";
      line += why;
      lines.push_back(std::move(line));
    }
  }
  // No entries, or no array at all, gives the single all-clear line.
  if (lines.empty()) lines.emplace_back("  · Kiểm tra trước khi chạy: không có việc nào bị chặn");
  return lines;
}

void run_assistant(const AutoCtx& ctx, const std::vector<std::string>& codes, const Json& cfg) {
  const std::string section = kSection;
  (void)run_action(ctx, ctx_command_name(ctx, "assistant_save"),
                   assistant_save_args(codes, cfg, default_params),
                   "Trợ thủ: lưu cấu hình (phần " + section + ")");

  const Result<Json> check =
      ctx_command_result(ctx, ctx_command_name(ctx, "assistant_check"), Json{{"phan", section}});
  // A failed check does not stop the run; the server makes its own decision.
  if (!check) {
    ctx_log(ctx, "  · Kiểm tra lỗi (" + check.error().message + ") — cứ chạy như client game");
  } else {
    for (const std::string& line : assistant_check_lines(*check)) ctx_log(ctx, line);
  }

  (void)run_action(ctx, ctx_command_name(ctx, "assistant_run"),
                   Json{{"chiLan", 1u}, {"phan", section}},
                   "Trợ thủ: THỰC HIỆN phần " + section + " (server chạy)");
}

}  // namespace omra
