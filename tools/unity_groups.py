#!/usr/bin/env python3
"""Writes cmake/unity-groups.txt: which library sources the test build compiles together.

A unity compile puts several sources into one translation unit, so two sources of a group must not
both declare a name at namespace scope (a file-local helper, a constant, a type), must not leave a
macro or a using-directive behind for the sources after them, and must not give one name two
overloads, which would compile and quietly pick another file's function. This tool groups the
sources of each library, up to SIZE (8) a group, so that no two sources of a group declare the same
name at namespace scope, and leaves the sources with a #define or a file-scope using-directive out
(a source in no group compiles alone). The names are read from the sources (comments and literals
blanked); what that reading misses, the compiler finds:

    tools/unity_groups.py [--size N] [--fit BUILD_DIR] [ROOT]

With --fit, the tool builds the libraries of BUILD_DIR (configured with HELM_LIB_UNITY=ON) after
writing the groups, takes every source a failed group's errors name out of its group (to compile
alone), and repeats until the libraries build.
"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_test_names import blank_code, layers  # noqa: E402

DECL = re.compile(r'^(?:[\w:<>,\s\*&\[\]]*?[\s\*&>])?([A-Za-z_]\w*)\s*(?:\(|=|\[|\{|;|:(?!:))')
KEYWORD_START = re.compile(r'^\s*(?:template\b|namespace\b|extern\s+"|static_assert\b|friend\b)')
LEAKS = re.compile(r'^\s*#\s*define\b|^\s*using\s+namespace\b', re.M)
UNITY_OBJECT = re.compile(r'^FAILED: .*/Unity/unity_(\S+?)_cxx\.cxx\.o', re.M)


def file_names(text):
    """The names a source declares at namespace scope (outside classes and functions), each with
    the named namespaces around it."""
    code = blank_code(text)
    code = re.sub(r'^\s*#.*$', '', code, flags=re.M)
    names = set()
    stack = []          # 'anon', ('ns', name) or 'block'
    buf = []
    i, n = 0, len(code)

    def at_namespace_scope():
        return all(s == 'anon' or isinstance(s, tuple) for s in stack)

    def prefix():
        return '::'.join(s[1] for s in stack if isinstance(s, tuple))

    def take(stmt):
        stmt = ' '.join(stmt.split())
        if not stmt or KEYWORD_START.match(stmt):
            return
        stmt = re.sub(r'^(?:enum\s+class|enum|struct|class|union)\s+(\w+).*$', r'\1 ;', stmt)
        stmt = re.sub(r'^using\s+(\w+)\s*=.*$', r'\1 ;', stmt)
        stmt = re.sub(r'^using\s+(?:typename\s+)?[\w:]*::(\w+)\s*;$', r'\1 ;', stmt)
        m = DECL.match(stmt)
        if not m:
            return
        start = m.start(1)
        if start >= 2 and stmt[start - 2:start] == '::':
            return          # a member or another namespace's function defined here
        name = m.group(1)
        if name in ('operator', 'return', 'default', 'delete'):
            return
        names.add(prefix() + '::' + name)

    while i < n:
        c = code[i]
        if at_namespace_scope():
            m = re.match(r'namespace\s*(\w*(?:::\w+)*)\s*\{', code[i:])
            if m and (i == 0 or not (code[i - 1].isalnum() or code[i - 1] == '_')):
                if m.group(1):
                    stack.append(('ns', m.group(1)))
                else:
                    stack.append('anon')
                buf = []
                i += m.end()
                continue
        if c == '{':
            if at_namespace_scope():
                take(''.join(buf) + '{')
            stack.append('block')
            buf = []
        elif c == '}':
            if stack:
                stack.pop()
            buf = []
        elif c == ';':
            if at_namespace_scope():
                take(''.join(buf) + ';')
            buf = []
        elif at_namespace_scope():
            buf.append(c)
        i += 1
    return names


def sources(root):
    """Each library's sources, as the build globs them, in path order."""
    out = {}
    for layer in layers(root):
        files = []
        for d, _, fs in os.walk(os.path.join(root, layer)):
            files += [os.path.relpath(os.path.join(d, f), root) for f in fs if f.endswith('.cpp')]
        files = sorted(f for f in files if f != 'shell/main.cpp')
        if files:
            out[layer] = files
    return out


def group(root, size, alone):
    groups = []
    for layer, files in sources(root).items():
        open_groups = []     # [names, files]
        for f in files:
            if f in alone:
                continue
            with open(os.path.join(root, f), encoding='utf-8', errors='replace') as fh:
                text = fh.read()
            if LEAKS.search(blank_code(text)):
                continue
            names = file_names(text)
            for g in open_groups:
                if len(g[1]) < size and not (g[0] & names):
                    g[0] |= names
                    g[1].append(f)
                    break
            else:
                open_groups.append([set(names), [f]])
        for k, g in enumerate(open_groups):
            if len(g[1]) > 1:
                groups.append((f'{layer}_{k}', g[1]))
    return groups


def write(root, groups):
    path = os.path.join(root, 'cmake', 'unity-groups.txt')
    with open(path, 'w', encoding='utf-8') as f:
        f.write('# Library sources compiled together in the test build, written by tools/unity_groups.py.\n')
        f.write('# A source in no group compiles alone. Columns: group, source.\n')
        for name, files in groups:
            for src in files:
                f.write(f'{name} {src}\n')


def fit(root, build, size):
    alone = set()
    libs = [f'helm_{layer}' for layer in sources(root)]
    while True:
        groups = group(root, size, alone)
        write(root, groups)
        run = subprocess.run(['ninja', '-C', build, '-k', '0'] + libs, capture_output=True, text=True)
        if run.returncode == 0:
            return 0
        failed = set(UNITY_OBJECT.findall(run.stdout))
        members = {name: files for name, files in groups}
        named = set()
        for name in failed:
            for src in members.get(name, []):
                if re.search(re.escape(src) + r':\d+:\d+: error', run.stdout):
                    named.add(src)
            if not any(src in named for src in members.get(name, [])):
                named.add(members[name][-1])     # a header clash: the last source stands out
        if not failed or not named - alone:
            sys.stdout.write(run.stdout[-4000:])
            return 1
        print(f'unity_groups: {len(failed)} groups failed; compiling alone: {" ".join(sorted(named - alone))}')
        alone |= named


def main(argv):
    args = argv[1:]
    size, build = 8, None
    while args and args[0].startswith('--'):
        if args[0] == '--size':
            size = int(args[1])
        elif args[0] == '--fit':
            build = args[1]
        args = args[2:]
    root = args[0] if args else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if build:
        return fit(root, build, size)
    write(root, group(root, size, set()))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
