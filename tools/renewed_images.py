#!/usr/bin/env python3
"""Lists the reference images a change renews, so that none is renewed unseen.

The render tests compare what they draw with stored images under tests/ (the renders/ folders
that HELM_UPDATE_RENDERS=1 rewrites). Every image under tests/ that is not a fuzz corpus input
counts as a reference. The change is everything since the base revision's fork point, committed
or not: each reference image it adds or changes is listed, one line each ("added" or "changed",
then the path). Look at every listed image against what it must show before the change goes in.

    tools/renewed_images.py [--base REV] [--root DIR]    REV defaults to main; DIR to this tree

Exit 0 with the list (empty when nothing is renewed), 2 when git cannot answer.
"""
import argparse
import os
import subprocess
import sys

IMAGE_ENDINGS = ('.png', '.ppm', '.pgm', '.tga', '.bmp', '.gif', '.jpg', '.jpeg')
# Folders under tests/ whose images are inputs, not references.
NOT_REFERENCES = ('tests/fuzz/',)


def is_reference(path):
    path = path.replace(os.sep, '/')
    return (path.startswith('tests/') and path.lower().endswith(IMAGE_ENDINGS)
            and not path.startswith(NOT_REFERENCES))


def git(root, *args):
    result = subprocess.run(['git', '-C', root, *args], capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f'git {" ".join(args)}: {result.stderr.strip()}')
    return result.stdout


def renewed(root, base):
    """[(kind, path)] of the reference images added or changed since `base`'s fork point."""
    fork = git(root, 'merge-base', base, 'HEAD').strip()
    found = {}
    # The work tree against the fork point: commits since, staged and unstaged changes.
    fields = git(root, 'diff', '--name-status', '--no-renames', '-z', fork, '--', 'tests').split('\0')
    for status, path in zip(fields[0::2], fields[1::2]):
        if status in ('A', 'M', 'T') and is_reference(path):
            found[path] = 'added' if status == 'A' else 'changed'
    # Images not yet known to git.
    for path in git(root, 'ls-files', '--others', '--exclude-standard', '-z', '--', 'tests').split('\0'):
        if path and is_reference(path):
            found[path] = 'added'
    return [(found[path], path) for path in sorted(found)]


def main(argv):
    parser = argparse.ArgumentParser(description='Lists the reference images a change renews.')
    parser.add_argument('--base', default='main', help='the revision the change is measured from (main)')
    parser.add_argument('--root', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'),
                        help='the top of the work tree')
    args = parser.parse_args(argv[1:])
    try:
        images = renewed(args.root, args.base)
    except RuntimeError as e:
        print(f'renewed_images: {e}', file=sys.stderr)
        return 2
    for kind, path in images:
        print(f'{kind} {path}')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
