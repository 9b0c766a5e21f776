#!/usr/bin/env python3
"""The layer check passes on the real tree and fails on a made-up tree with a wrong include."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.normpath(os.path.join(HERE, '..', '..'))
SCRIPT = os.path.join(TOP, 'tools', 'check_layers.py')


def run(root):
    return subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)


def tree(files):
    root = tempfile.mkdtemp()
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, 'w') as f:
            f.write(text)
    return root


class CheckLayers(unittest.TestCase):
    def test_the_real_tree_is_clean(self):
        result = run(TOP)
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_includes(self):
        cases = [
            # name, file, include, fails
            ('platform reaching ui', 'platform/posix/A.cpp', 'ui/UiBall.h', True),
            ('ui reaching hosts', 'ui/B.h', 'hosts/sdl/UiHostSdl.h', True),
            ('comm reaching device', 'comm/sync/C.cpp', 'device/params/Param.h', True),
            ('device reaching shell', 'device/D.cpp', 'shell/HelmBall.h', True),
            ('a family reaching shell', 'units/wren/E.cpp', 'shell/HostBall.h', True),
            ('a family reaching hosts', 'mainframe/F.cpp', 'hosts/sdl/UiHostSdl.h', True),
            ('comm reaching hosts', 'comm/G.cpp', 'hosts/headless/UiHostHeadless.h', True),
            ('device using comm', 'device/H.cpp', 'comm/sync/SyncBaseTask.h', False),
            ('a family using another', 'units/heron/I.cpp', 'algorithms/loudness/J.h', False),
            ('shell using a family', 'shell/K.cpp', 'units/wren/WrenBall.h', False),
            ('ui embedding resources', 'ui/L.cpp', 'resources/ResourceTable.h', False),
            ('a system header', 'platform/M.cpp', 'stdio.h', False),
        ]
        for name, path, include, fails in cases:
            with self.subTest(name):
                root = tree({path: f'#pragma once\n#include "{include}"\n'})
                result = run(root)
                self.assertEqual(result.returncode != 0, fails, result.stdout)
                if fails:
                    self.assertIn(path + ':2:', result.stdout)


if __name__ == '__main__':
    unittest.main()
