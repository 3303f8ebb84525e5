#include "data/shared_document.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace omra {
namespace {

TEST(SharedDocument, ReadsShareTheDocumentAndAChangePublishesANewOne) {
  const auto shared = std::make_shared<const Json>(Json{{"troops", "a"}});
  SharedDocument one(shared);
  SharedDocument two(shared);
  EXPECT_EQ(one.snapshot(), two.snapshot()) << "one document for both";
  const JsonPtr before = one.snapshot();
  const std::string seen = one.with([](const Json& d) { return d["troops"].get<std::string>(); });
  EXPECT_EQ(seen, "a");

  one.edit([](Json& d) { d["troops"] = "b"; });
  // What was handed out stays as it was; the other holder keeps the shared document.
  EXPECT_EQ((*before)["troops"], "a");
  EXPECT_EQ(one.get()["troops"], "b");
  EXPECT_EQ(two.snapshot(), shared);
  EXPECT_EQ(one.edit([](Json& d) { return d.size(); }), 1u);

  one.set(Json{{"sell", "gỗ"}});
  EXPECT_EQ(one.get(), (Json{{"sell", "gỗ"}}));
  EXPECT_EQ(*SharedDocument(JsonPtr()).snapshot(), Json());
}

// Changes of several threads apply one after the other: none is lost.
TEST(SharedDocument, ChangesFromSeveralThreadsAllLand) {
  SharedDocument doc(Json{{"n", 0}});
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 500; ++i) doc.edit([](Json& d) { d["n"] = d["n"].get<int>() + 1; });
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(doc.get()["n"], 2000);
}

}  // namespace
}  // namespace omra
