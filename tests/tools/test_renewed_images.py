#!/usr/bin/env python3
"""The list of renewed reference images names every reference image a change adds or changes
(committed, staged, unstaged or untracked) and nothing else: not the base's own later changes,
not fuzz inputs, not files outside tests/."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.normpath(os.path.join(HERE, '..', '..'))
SCRIPT = os.path.join(TOP, 'tools', 'renewed_images.py')
ENV = dict(os.environ, GIT_AUTHOR_NAME='t', GIT_AUTHOR_EMAIL='t@localhost', GIT_COMMITTER_NAME='t',
           GIT_COMMITTER_EMAIL='t@localhost', GIT_CONFIG_GLOBAL=os.devnull, GIT_CONFIG_NOSYSTEM='1')


def run(root, *args):
    return subprocess.run([sys.executable, SCRIPT, '--root', root, *args], capture_output=True, text=True)


class RenewedImages(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.root)
        self.git('init', '-q', '-b', 'main')

    def git(self, *args):
        subprocess.run(['git', '-C', self.root, *args], check=True, env=ENV, capture_output=True)

    def write(self, path, data):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, 'wb') as f:
            f.write(data)

    def commit(self, files, message):
        for path, data in files.items():
            self.write(path, data)
        self.git('add', '-A')
        self.git('commit', '-q', '-m', message)

    def test_lists_what_the_change_renews(self):
        self.commit({
            'tests/units/x/renders/kept.png': b'1', 'tests/units/x/renders/renewed.png': b'1',
            'tests/device/y/renders/unstaged.png': b'1', 'tests/device/y/renders/staged.png': b'1',
            'tests/device/y/renders/later_on_main.png': b'1', 'tests/fuzz/corpus/T/input.tga': b'1',
            'tests/units/x/renders/moved.png': b'1', 'resources/images/001.tga': b'1',
        }, 'base')
        self.git('checkout', '-q', '-b', 'work')
        self.commit({'tests/units/x/renders/renewed.png': b'2', 'tests/units/x/renders/new.png': b'1',
                     'tests/fuzz/corpus/T/input.tga': b'2', 'resources/images/001.tga': b'2',
                     'tests/units/x/expected.txt': b'2'}, 'change')
        os.makedirs(os.path.join(self.root, 'tests/units/z/renders'))
        self.git('mv', 'tests/units/x/renders/moved.png', 'tests/units/z/renders/moved.png')
        self.git('commit', '-q', '-m', 'move')
        # The base moves on after the fork: its own renewals are not the change's.
        self.git('checkout', '-q', 'main')
        self.commit({'tests/device/y/renders/later_on_main.png': b'2'}, 'main moves on')
        self.git('checkout', '-q', 'work')
        self.write('tests/device/y/renders/staged.png', b'2')
        self.git('add', 'tests/device/y/renders/staged.png')
        self.write('tests/device/y/renders/unstaged.png', b'2')
        self.write('tests/algorithms/l/renders/untracked.PNG', b'1')
        self.write('tests/fuzz/corpus/T/untracked.tga', b'1')

        result = run(self.root)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.splitlines(), [
            'added tests/algorithms/l/renders/untracked.PNG',
            'changed tests/device/y/renders/staged.png',
            'changed tests/device/y/renders/unstaged.png',
            'added tests/units/x/renders/new.png',
            'changed tests/units/x/renders/renewed.png',
            'added tests/units/z/renders/moved.png',
        ])
        # Against the change's own head only what is not committed yet.
        result = run(self.root, '--base', 'HEAD')
        self.assertEqual(result.stdout.splitlines(), [
            'added tests/algorithms/l/renders/untracked.PNG',
            'changed tests/device/y/renders/staged.png',
            'changed tests/device/y/renders/unstaged.png',
        ])

    def test_nothing_renewed_and_a_bad_base(self):
        self.commit({'tests/units/x/renders/kept.png': b'1'}, 'base')
        result = run(self.root)
        self.assertEqual((result.returncode, result.stdout), (0, ''))
        result = run(self.root, '--base', 'no-such-revision')
        self.assertEqual(result.returncode, 2)
        self.assertIn('no-such-revision', result.stderr)

    def test_the_real_tree_answers(self):
        inside = subprocess.run(['git', '-C', TOP, 'rev-parse', '--is-inside-work-tree'], capture_output=True)
        if inside.returncode != 0:
            self.skipTest('not a git work tree')
        result = subprocess.run([sys.executable, SCRIPT, '--base', 'HEAD'], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)


if __name__ == '__main__':
    unittest.main()
