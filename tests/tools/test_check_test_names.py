#!/usr/bin/env python3
"""The unity-safety check of the test sources passes on the real tree and fails on made-up test
files that would leak a name or a macro into the files compiled after them."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.normpath(os.path.join(HERE, '..', '..'))
SCRIPT = os.path.join(TOP, 'tools', 'check_test_names.py')

HEAD = '#include "ui/UiBall.h"\n\n#include <gtest/gtest.h>\n\n'
OPEN = 'namespace FooTestLocal {\n'
CLOSE = '}  // namespace FooTestLocal\n'


def run(root):
    return subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)


def tree(files):
    root = tempfile.mkdtemp()
    files = dict(files)
    files['CMakeLists.txt'] = 'set(HELM_LAYERS platform ui comm)\n'
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, 'w') as f:
            f.write(text)
    return root


class CheckTestNames(unittest.TestCase):
    def test_the_real_tree_is_clean(self):
        result = run(TOP)
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_files(self):
        cases = [
            # name, body after the includes, the line named (None: clean)
            ('all inside the namespace',
             OPEN + 'namespace {\nconstexpr int TYPE = 1;\n}\nTEST(Foo, A) { EXPECT_EQ(TYPE, 1); }\n' + CLOSE, None),
            ('a using-directive inside it', OPEN + 'using namespace testing;\nTEST(Foo, A) {}\n' + CLOSE, None),
            ('the namespace opened again', OPEN + 'int A();\n' + CLOSE + OPEN + 'TEST(Foo, A) {}\n' + CLOSE, None),
            ('braces, "}" and namespaces inside literals and comments',
             OPEN + '// } namespace {\nconst char* s = "}{";\nconst char* r = R"x(})x";\nchar c = \'}\';\n'
             '/* }\n} */\nint n = 1\'000;\n' + CLOSE, None),
            ('a macro undefined again', '#define TWICE(x) ((x) * 2)\n' + OPEN + 'int A() { return TWICE(1); }\n'
             + CLOSE + '#undef TWICE\n', None),
            ('no namespace of its own', 'TEST(Foo, A) {}\n', 5),
            ('an anonymous namespace at file scope', 'namespace {\nconstexpr int TYPE = 1;\n}\n', 5),
            ('a static function at file scope', 'static int Twice(int x) { return 2 * x; }\n' + OPEN + CLOSE, 5),
            ('a using-directive at file scope', 'using namespace testing;\n' + OPEN + CLOSE, 5),
            ('another namespace', 'namespace BarTestLocal {\n}\n', 5),
            ('the namespace left for a using-directive',
             OPEN + 'int A();\n' + CLOSE + '\nusing namespace FooTestLocal;\nTEST(Foo, A) {}\n', 9),
            ('a test after the namespace', OPEN + CLOSE + 'TEST(Foo, A) {}\n', 7),
            ('a macro left defined', OPEN + '#define TWICE(x) ((x) * 2)\n' + CLOSE, 6),
            ('an include inside the namespace', OPEN + '#include <vector>\n' + CLOSE, 6),
            ('the namespace never closed', OPEN + 'TEST(Foo, A) {}\n', 7),
        ]
        for name, body, line in cases:
            with self.subTest(name):
                root = tree({'tests/ui/widgets/FooTest.cpp': HEAD + body})
                result = run(root)
                self.assertEqual(result.returncode != 0, line is not None, result.stdout)
                if line is not None:
                    self.assertIn(f'tests/ui/widgets/FooTest.cpp:{line}:', result.stdout)

    def test_only_the_layers_test_programs_are_read(self):
        root = tree({'tests/support/Helper.cpp': 'namespace {\n}\n', 'tests/fuzz/FooFuzz.cpp': 'static int x;\n',
                     'ui/Foo.cpp': 'namespace {\n}\n'})
        result = run(root)
        self.assertEqual(result.returncode, 0, result.stdout)


if __name__ == '__main__':
    unittest.main()
