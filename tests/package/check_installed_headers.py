#!/usr/bin/env python3
"""Checks the installed headers against the public API.

    check_installed_headers.py --include <installed include/KestroEditor> --source <source tree>
                               [--generated <folder of generated headers>] --public H... [--users F...]

The public headers (--public, paths as an application includes them: component/KestroEditor.h)
and every project header they include, directly or through another, are the include
closure. The installed headers must be exactly that closure: an installed header that
includes a header that is not installed fails, and so does an installed header that no
public header needs. The users (--users: the example's and the designer plugin's sources,
the consumer's) may include only installed headers and those of their own folder.

A project header is one whose path starts with a folder of the project (component/,
platform/, package/, widget/, language/); it is looked for in the source tree, and then
among the generated headers (the export headers). Prints each fault and exits 1 when
there is one.
"""
import argparse
import os
import re
import sys

PROJECT_FOLDERS = ("component/", "platform/", "package/", "widget/", "language/")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.MULTILINE)


def project_includes(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    return [name for name in INCLUDE.findall(text) if name.startswith(PROJECT_FOLDERS)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--include", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--generated", default=None)
    parser.add_argument("--public", nargs="+", required=True)
    parser.add_argument("--users", nargs="*", default=[])
    args = parser.parse_args()

    def source_of(name):
        for root in (args.source, args.generated):
            if root and os.path.isfile(os.path.join(root, name)):
                return os.path.join(root, name)
        return None

    faults = []
    closure = set()
    pending = list(args.public)
    while pending:
        name = pending.pop()
        if name in closure:
            continue
        closure.add(name)
        path = source_of(name)
        if path is None:
            faults.append(f"{name}: no such header in the source tree")
            continue
        pending.extend(project_includes(path))

    installed = set()
    for folder, _, files in os.walk(args.include):
        for file in files:
            if file.endswith(".h"):
                installed.add(os.path.relpath(os.path.join(folder, file), args.include).replace(os.sep, "/"))

    for name in sorted(installed):
        for included in project_includes(os.path.join(args.include, name)):
            if included not in installed:
                faults.append(f"installed {name} includes {included}, which is not installed")
    for name in sorted(closure - installed):
        faults.append(f"{name} is needed by the public headers but not installed")
    for name in sorted(installed - closure):
        faults.append(f"{name} is installed but no public header needs it")
    for user in args.users:
        own_folder = os.path.dirname(os.path.abspath(user))
        for included in project_includes(user):
            own = os.path.dirname(os.path.abspath(os.path.join(args.source, included))) == own_folder
            if included not in installed and not own:
                faults.append(f"{os.path.relpath(user, args.source)} includes {included}, which is not installed")

    for fault in faults:
        print(fault)
    print(f"{len(installed)} headers installed, {len(closure)} in the public headers' closure")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
