#!/usr/bin/env python3
"""Fails when a source file includes a header from a layer above its own.

platform < ui < hosts; ui < comm < device < families (mainframe, algorithms, units) < shell.
hosts are reached only from shell. Families may use one another. resources/ holds generated
data that any layer may embed. Tests, benchmarks and tools may include anything.

    tools/check_layers.py [ROOT]     exit 0 when clean, 1 with one line per offending include
"""
import os
import re
import sys

FAMILIES = {'mainframe', 'algorithms', 'units'}
BELOW = {
    'platform': {'platform'},
    'ui': {'platform', 'ui'},
    'hosts': {'platform', 'ui', 'hosts'},
    'comm': {'platform', 'ui', 'comm'},
    'device': {'platform', 'ui', 'comm', 'device'},
    'shell': {'platform', 'ui', 'hosts', 'comm', 'device', 'shell'} | FAMILIES,
}
for family in FAMILIES:
    BELOW[family] = {'platform', 'ui', 'comm', 'device'} | FAMILIES
ANYWHERE = {'resources'}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def check(root):
    faults = []
    for layer, allowed in sorted(BELOW.items()):
        top = os.path.join(root, layer)
        for folder, _, names in os.walk(top):
            for name in sorted(names):
                if not name.endswith(('.h', '.cpp')):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding='utf-8', errors='replace') as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m or '/' not in m.group(1):
                            continue
                        target = m.group(1).split('/', 1)[0]
                        if target in BELOW and target not in allowed and target not in ANYWHERE:
                            rel = os.path.relpath(path, root)
                            faults.append(f'{rel}:{number}: {layer}/ includes "{m.group(1)}" from {target}/')
    return faults


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f'check_layers: {len(faults)} include(s) run up a layer')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
