#!/usr/bin/env python3
"""Fails when a source file includes a header from a layer above its own.

platform < ui < hosts; ui < comm < device < families (mainframe, algorithms, units) < shell.
hosts are reached only from shell. mainframe, algorithms and units may use one another, but no
folder units/<a>/ includes anything of another family's folder units/<b>/: a body two families
share lives once in device/avocet/ (the Avocet-based units) or units/sysex_common/ (the units that
speak System Exclusive). device/avocet/ is the unit layer over the framework and the kits in device/:
no other folder of device/ includes it; a kit that needs something of a unit declares an interface
or a record the unit layer implements or fills. resources/ holds generated data that any layer may embed. Tests,
benchmarks and tools may include anything.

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
# The folder under units/ that every family may use; every other folder there is one family's.
SYSEX_HOME = 'sysex_common'
# The unit layer inside device/: only its own files include it.
UNIT_LAYER = 'device/avocet'


def includes(path):
    """(line number, included path) of each quoted include with a folder in it."""
    with open(path, encoding='utf-8', errors='replace') as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m and '/' in m.group(1):
                yield number, m.group(1)


def sources(top):
    for folder, _, names in os.walk(top):
        for name in sorted(names):
            if name.endswith(('.h', '.cpp')):
                yield os.path.join(folder, name)


def unit_folder(include):
    """The folder under units/ that `include` names, or None."""
    parts = include.split('/')
    return parts[1] if len(parts) > 2 and parts[0] == 'units' else None


def sysex_families(units):
    """The family folders under units/ whose sources use units/sysex_common/."""
    out = set()
    for path in sources(units):
        own = os.path.relpath(path, units).split(os.sep)[0]
        if own != SYSEX_HOME and any(unit_folder(inc) == SYSEX_HOME for _, inc in includes(path)):
            out.add(own)
    return out


def check_families(root):
    """No folder under units/ includes anything of another family's folder."""
    units = os.path.join(root, 'units')
    sysex = sysex_families(units)
    faults = []
    for path in sources(units):
        own = os.path.relpath(path, units).split(os.sep)
        if len(own) < 2:
            continue
        own = own[0]
        for number, include in includes(path):
            other = unit_folder(include)
            if other is None or other in (own, SYSEX_HOME):
                continue
            home = 'units/sysex_common/' if sysex & {own, other} else 'device/avocet/'
            rel = os.path.relpath(path, root)
            faults.append(f'{rel}:{number}: units/{own}/ includes "{include}" from another family\'s folder '
                          f'units/{other}/; move what both use to {home} under a name that says what it is')
    return faults


def check_unit_layer(root):
    """No file of device/ outside device/avocet/ includes anything of device/avocet/."""
    device = os.path.join(root, 'device')
    faults = []
    for path in sources(device):
        rel = os.path.relpath(path, root).replace(os.sep, '/')
        if rel.startswith(UNIT_LAYER + '/'):
            continue
        for number, include in includes(path):
            if include.startswith(UNIT_LAYER + '/'):
                faults.append(f'{rel}:{number}: {os.path.dirname(rel)}/ includes "{include}" from the unit layer '
                              f'{UNIT_LAYER}/; declare what it needs in its own folder and let the unit layer '
                              f'implement it')
    return faults


def check(root):
    faults = []
    for layer, allowed in sorted(BELOW.items()):
        for path in sources(os.path.join(root, layer)):
            for number, include in includes(path):
                target = include.split('/', 1)[0]
                if target in BELOW and target not in allowed and target not in ANYWHERE:
                    rel = os.path.relpath(path, root)
                    faults.append(f'{rel}:{number}: {layer}/ includes "{include}" from {target}/')
    return faults + check_unit_layer(root) + check_families(root)


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f'check_layers: {len(faults)} include(s) run up a layer or into another family\'s folder')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
