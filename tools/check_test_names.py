#!/usr/bin/env python3
"""Fails when a test source could change or break another test file compiled in the same unity batch.

The test programs compile a folder's test files together, several to one compile. A file is safe
there when every name it declares lives in `namespace <FileName>Local`, which holds the whole file
after its #include lines and runs to its end, and when it leaves no macro defined behind it. Then no
other file's name can bind to its unqualified names, and its names can bind to no other file's.

    tools/check_test_names.py [ROOT]    exit 0 when clean, 1 with one line per fault

Checked: tests/<layer>/**/*.cpp for the layers CMakeLists.txt lists in HELM_LAYERS.
"""
import os
import re
import sys

LAYERS = re.compile(r'set\(HELM_LAYERS\s+([^)]*)\)')
DEFINE = re.compile(r'^\s*#\s*define\s+([A-Za-z_][A-Za-z0-9_]*)')
UNDEF = re.compile(r'^\s*#\s*undef\s+([A-Za-z_][A-Za-z0-9_]*)')
INCLUDE = re.compile(r'^\s*#\s*include\b')


def layers(root):
    with open(os.path.join(root, 'CMakeLists.txt'), encoding='utf-8') as f:
        m = LAYERS.search(f.read())
    return m.group(1).split() if m else []


def blank_code(text):
    """The text with comments, string and character literals turned to spaces (lines kept)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(' ' * (j - i))
            i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == '_')):
            open_paren = text.find('(', i + 2)
            delim = text[i + 2:open_paren] if open_paren >= 0 else ''
            j = text.find(')' + delim + '"', open_paren + 1) if open_paren >= 0 else -1
            j = n if j < 0 else j + len(delim) + 2
            out.append('""' + re.sub(r'[^\n]', ' ', text[i + 2:j]))
            i = j
        elif c in '"\'':
            # A digit separator (1'000) is no character literal.
            if c == "'" and i > 0 and text[i - 1].isalnum() and i + 1 < n and text[i + 1].isalnum():
                out.append(' ')
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            j = min(j + 1, n)
            out.append(c + ' ' * (j - i - 2) + c if j - i >= 2 else c)
            i = j
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def check_file(path, rel):
    stem = os.path.splitext(os.path.basename(path))[0]
    local = stem + 'Local'
    with open(path, encoding='utf-8', errors='replace') as f:
        text = f.read()
    faults = []
    lines = text.split('\n')
    macros = {}
    for number, line in enumerate(lines, 1):
        m = DEFINE.match(line)
        if m:
            macros[m.group(1)] = number
        m = UNDEF.match(line)
        if m:
            macros.pop(m.group(1), None)
    for name, number in sorted(macros.items(), key=lambda item: item[1]):
        faults.append(f'{rel}:{number}: macro {name} stays defined after the file; #undef it at the end')

    code = blank_code(text)
    # Preprocessor lines (with their continuations) are no declarations; includes must come first.
    code_lines = code.split('\n')
    continued = False
    for index, line in enumerate(code_lines):
        directive = continued or line.lstrip().startswith('#')
        continued = directive and line.rstrip().endswith('\\')
        if directive:
            code_lines[index] = '#' if line.lstrip().startswith('#') else ''
    depth = 0
    opened = False       # the file's namespace has been opened
    closed_at = None     # the line its closing brace is on
    token = re.compile(r'#|\{|\}|namespace\s+' + re.escape(local) + r'\s*\{|[^\s{}#]+')
    for index, line in enumerate(code_lines):
        number = index + 1
        for m in token.finditer(line):
            t = m.group(0)
            if t == '#':
                if depth > 0 and INCLUDE.match(lines[index]):
                    faults.append(f'{rel}:{number}: #include inside a namespace; includes come before namespace {local}')
                continue
            if closed_at is not None and depth == 0:
                if t.startswith('namespace') and t.endswith('{'):
                    depth = 1
                    closed_at = None
                    continue
                faults.append(f'{rel}:{number}: "{t}" after namespace {local} closed on line {closed_at}; '
                              f'everything after the includes goes inside it')
                return faults
            if depth == 0 and not opened:
                if t.startswith('namespace') and t.endswith('{'):
                    opened = True
                    depth = 1
                    continue
                faults.append(f'{rel}:{number}: "{t}" at file scope; everything after the includes '
                              f'goes inside namespace {local}')
                return faults
            if t == '{':
                depth += 1
            elif t == '}':
                depth -= 1
                if depth == 0:
                    closed_at = number
                if depth < 0:
                    faults.append(f'{rel}:{number}: unmatched closing brace')
                    return faults
    if not opened:
        faults.append(f'{rel}:1: no namespace {local}; everything after the includes goes inside it')
    elif depth != 0:
        faults.append(f'{rel}:{len(lines)}: namespace {local} is not closed at the end of the file')
    return faults


def check(root):
    faults = []
    for layer in layers(root):
        top = os.path.join(root, 'tests', layer)
        for folder, dirs, names in os.walk(top):
            dirs.sort()
            for name in sorted(names):
                if name.endswith('.cpp'):
                    path = os.path.join(folder, name)
                    faults += check_file(path, os.path.relpath(path, root))
    return faults


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f'check_test_names: {len(faults)} test file(s) could clash with the files compiled beside them')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
