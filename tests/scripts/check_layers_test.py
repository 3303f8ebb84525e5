#!/usr/bin/env python3
"""Cases of scripts/check-layers.py, each on a small project tree of its own."""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "check-layers.py")

# Four layers in a row, each in a folder of its own: low <- records <- mid <- top.
BASE = {
    "src/CMakeLists.txt": "omra_add_layer_folders()\n",
    "src/low/CMakeLists.txt": "omra_layer(omra_low DEPS Threads::Threads)\n",
    "src/low/low.h": "#pragma once\n",
    "src/low/low.cpp": '#include "low/low.h"\n',
    "src/records/CMakeLists.txt": "omra_layer(omra_records DEPS omra_low)\n",
    "src/records/rec.h": '#pragma once\n#include "low/low.h"\n',
    "src/mid/CMakeLists.txt": "omra_layer(omra_mid DEPS omra_records omra_low)\n",
    "src/mid/mid.h": '#pragma once\n#include "records/rec.h"\n',
    "src/mid/mid.cpp": '#include "mid/mid.h"\n#include "low/low.h"\n#include "generated.h"\n'
                       "#include <vector>\n#include <curl/curl.h>\n#include <low/low.h>\n",
    "src/top/CMakeLists.txt": textwrap.dedent("""\
        # omra_records comes through the variable; the condition is not followed.
        set(top_deps omra_mid omra_low)
        if(TARGET omra_records)
          list(APPEND top_deps omra_records)
        endif()
        omra_layer(omra_top DEPS ${top_deps} OpenSSL::Crypto)
        """),
    "src/top/top.cpp": '#include "top/top.h"\n#include "mid/mid.h"\n#include "records/rec.h"\n',
    "src/top/top.h": '#pragma once\n#include "helper.h"\n',
    "src/top/helper.h": "#pragma once\n",
    "src/main.cpp": '#include "top/top.h"\n',
}


class LayerCheck(unittest.TestCase):
    def run_check(self, changes):
        files = dict(BASE)
        files.update(changes)
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                if text is None:
                    continue
                full = os.path.join(root, path)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, "w", encoding="utf-8") as f:
                    f.write(text)
            done = subprocess.run([sys.executable, SCRIPT, root], capture_output=True,
                                  text=True, check=False)
        return done.returncode, done.stdout.splitlines()

    def test_a_layered_tree_passes(self):
        code, lines = self.run_check({})
        self.assertEqual(code, 0, lines)
        self.assertEqual(lines,
                         ["layer check: 4 libraries; includes go down the layers only, no cycle"])

    def test_faults(self):
        cases = [
            ("an include of a layer above",
             {"src/low/low.cpp": '#include "low/low.h"\n#include "mid/mid.h"\n'},
             ["layer check: folder cycle src/low ↔ src/mid ↔ src/records: "
              "src/low/low.cpp includes mid/mid.h; src/mid/mid.cpp includes low/low.h; "
              "src/mid/mid.h includes records/rec.h; src/records/rec.h includes low/low.h",
              "layer check: src/low/low.cpp includes mid/mid.h: src/mid (omra_mid) is a layer "
              "above src/low (omra_low)"]),
            ("an angle-bracket include of a layer above",
             {"src/low/low.cpp": '#include <low/low.h>\n#  include <top/top.h>\n'},
             ["layer check: folder cycle src/low ↔ src/mid ↔ src/records ↔ src/top: "
              "src/low/low.cpp includes top/top.h; src/mid/mid.cpp includes low/low.h; "
              "src/mid/mid.h includes records/rec.h; src/records/rec.h includes low/low.h; "
              "src/top/top.cpp includes mid/mid.h; src/top/top.cpp includes records/rec.h",
              "layer check: src/low/low.cpp includes top/top.h: src/top (omra_top) is a layer "
              "above src/low (omra_low)"]),
            ("the records including a layer above them",
             {"src/records/rec.cpp": '#include "top/top.h"\n'},
             ["layer check: folder cycle src/mid ↔ src/records ↔ src/top: "
              "src/mid/mid.h includes records/rec.h; src/records/rec.cpp includes top/top.h; "
              "src/top/top.cpp includes mid/mid.h; src/top/top.cpp includes records/rec.h",
              "layer check: src/records/rec.cpp includes top/top.h: src/top (omra_top) is a "
              "layer above src/records (omra_records)"]),
            ("an include of a folder nested in a layer above, though its library is below",
             {"src/top/nested/CMakeLists.txt": "omra_layer(omra_nested DEPS omra_low)\n",
              "src/top/nested/nested.h": '#pragma once\n#include "low/low.h"\n',
              "src/mid/CMakeLists.txt": "omra_layer(omra_mid DEPS omra_nested omra_records "
                                        "omra_low)\n",
              "src/mid/mid.cpp": '#include "mid/mid.h"\n#include "top/nested/nested.h"\n'},
             ["layer check: src/mid/mid.cpp includes top/nested/nested.h: src/top/nested is "
              "nested in src/top (omra_top), a layer above src/mid (omra_mid)"]),
            ("a folder cycle through folders that no library builds",
             {"src/a/a.h": '#include "b/b.h"\n', "src/b/b.h": '#include "a/a.h"\n'},
             ["layer check: folder cycle src/a ↔ src/b: src/a/a.h includes b/b.h; "
              "src/b/b.h includes a/a.h"]),
            ("a layer it includes but does not name, though it links it through another",
             {"src/top/top.cpp": '#include "low/low.h"\n',
              "src/top/CMakeLists.txt": "omra_layer(omra_top DEPS omra_mid)\n"},
             ["layer check: src/top/top.cpp includes low/low.h: the DEPS of omra_top "
              "(src/top/CMakeLists.txt) do not name omra_low"]),
            ("an included folder that no library builds",
             {"src/mid/mid.cpp": '#include "loose/loose.h"\n', "src/loose/loose.h": ""},
             ["layer check: src/mid/mid.cpp includes loose/loose.h: no omra_layer builds "
              "src/loose"]),
            ("a cycle in the CMake dependencies",
             {"src/low/CMakeLists.txt": "omra_layer(omra_low DEPS omra_mid)\n"},
             ["layer check: cycle in the CMake dependencies: omra_low ↔ omra_mid ↔ "
              "omra_records"]),
            ("dependencies that cannot be read",
             {"src/mid/CMakeLists.txt": "omra_layer(omra_mid DEPS ${nowhere})\n"},
             ["layer check: src/mid/CMakeLists.txt: cannot read ${nowhere}"]),
        ]
        for name, changes, want in cases:
            with self.subTest(name):
                code, lines = self.run_check(changes)
                self.assertEqual(code, 1)
                self.assertEqual(lines, want)


if __name__ == "__main__":
    unittest.main()
