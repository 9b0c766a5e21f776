#!/usr/bin/env python3
"""The layer check passes on the real tree and fails on a made-up tree with a wrong include, a kit
of device/ reading the unit layer device/avocet/, or a family reading another family's folder."""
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
        self.check([(name, path, include, {}, '' if fails else None) for name, path, include, fails in cases])

    def test_unit_layer(self):
        cases = [
            # name, file, include, fails
            ('the loudness kit reading the unit layer', 'device/loudness/A.cpp', 'device/avocet/AvocetDevice.h', True),
            ('the pages kit reading the unit layer', 'device/pages/B.h', 'device/avocet/AvocetBankFiles.h', True),
            ('the framework reading the unit layer', 'device/C.cpp', 'device/avocet/AvocetUnitTask.h', True),
            ('the unit layer using a kit', 'device/avocet/D.cpp', 'device/loudness/GaugeRadarLink.h', False),
            ('the unit layer using itself', 'device/avocet/pages/E.cpp', 'device/avocet/AvocetDevice.h', False),
            ('a family using the unit layer', 'units/heron/F.cpp', 'device/avocet/AvocetUnitEnginePage.h', False),
            ('a kit named like the unit layer', 'device/loudness/G.cpp', 'device/avocet_kit/H.h', False),
        ]
        self.check([(name, path, include, {}, 'unit layer' if fails else None) for name, path, include, fails in cases],
                   alone=True)

    def test_family_folders(self):
        sysex_user = {'units/wren_finch/WrenBall.h': '#pragma once\n#include "units/sysex_common/SysExTwinBall.h"\n'}
        cases = [
            # name, file, include, other files, shared home named in the message (None: passes)
            ('an Avocet family reading another\'s folder', 'units/plover/A.cpp', 'units/heron/HeronNames.h', {},
             'device/avocet/'),
            ('a header reading another family\'s folder', 'units/osprey/B.h', 'units/heron/HeronColumn.h', {},
             'device/avocet/'),
            ('a SysEx family reading another\'s folder', 'units/gannet_egret/C.cpp', 'units/wren_finch/WrenX.h',
             sysex_user, 'units/sysex_common/'),
            ('a deeper file reading another family\'s folder', 'units/plover/pages/D.cpp', 'units/ibis/E.h', {},
             'device/avocet/'),
            ('the shared SysEx home reading a family', 'units/sysex_common/F.cpp', 'units/wren_finch/WrenX.h',
             sysex_user, 'units/sysex_common/'),
            ('a family reading its own folder', 'units/heron/G.cpp', 'units/heron/HeronSyncTask.h', {}, None),
            ('a family using the shared SysEx home', 'units/wren_finch/H.cpp', 'units/sysex_common/SysExNetPage.h',
             {}, None),
            ('a family using device/avocet/', 'units/plover/I.cpp', 'device/avocet/AvocetProcessingNames.h', {}, None),
            ('the frame reading a family', 'mainframe/J.cpp', 'units/heron/HeronBall.h', {}, None),
        ]
        self.check(cases, alone=True)

    def check(self, cases, alone=False):
        """Each case: name, the file, its include, other files of the tree, and a text of the finding
        (None: the tree passes). A finding names the file's line; `alone`: it is the only one."""
        for name, path, include, others, says in cases:
            with self.subTest(name):
                root = tree({path: f'#pragma once\n#include "{include}"\n', **others})
                result = run(root)
                self.assertEqual(result.returncode != 0, says is not None, result.stdout)
                if says is not None:
                    self.assertIn(path + ':2:', result.stdout)
                    self.assertIn(says, result.stdout)
                    if alone:
                        self.assertEqual(len(result.stdout.strip().splitlines()), 2, result.stdout)


if __name__ == '__main__':
    unittest.main()
