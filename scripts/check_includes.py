#!/usr/bin/env python3
"""Checks the project's include graph and prints it.

Every quoted #include of the product's folders is resolved to a file of the
repository, and the check fails (exit 1) when
  - a folder includes from a folder that is not below it (an upward arrow),
  - files include each other in a circle, directly or through others,
  - a file outside platform/ (and the resource script) includes an
    operating-system header,
  - a source file, product or test, outside platform/, tests/platform/ and
    the tests' own system library's win32/ files asks for _WIN32: the code
    of one system lives in its own files, which the build chooses.
With --graph it prints the arrows between folders with their counts.

Usage: scripts/check_includes.py [--graph]
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# What each product folder may include from, besides itself. The order of the
# keys is the order from the bottom up.
ALLOWED = {
    "res": set(),
    "support": set(),
    "platform": {"support"},
    "engine": {"support"},
    "batch": {"engine", "platform", "support"},
    "report": {"batch", "engine", "platform", "support", "res"},
    "cli": {"report", "batch", "engine", "platform", "support", "res"},
    "ui": {"report", "batch", "engine", "platform", "support", "res"},
    "shell": {"ui", "report", "batch", "engine", "platform", "support", "res"},
    "python": {"report", "batch", "engine", "platform", "support", "res"},
}

# Headers that only platform/ may include: the operating systems' own.
SYSTEM_HEADER = re.compile(
    r"^(windows\.h|winsock2?\.h|shlobj\.h|shlwapi\.h|commdlg\.h|commctrl\.h|io\.h|direct\.h|"
    r"unistd\.h|fcntl\.h|dirent\.h|pwd\.h|spawn\.h|termios\.h|signal\.h|dlfcn\.h|sys/.*)$",
    re.IGNORECASE)

# Where code may ask which system it is built for; everywhere else the build
# chooses the files of one system.
SYSTEM_TEST = re.compile(r"\b_WIN32\b")
SYSTEM_FOLDERS = ("platform", os.path.join("tests", "platform"),
                  os.path.join("tests", "test_system", "win32"))
SCANNED_FOR_SYSTEM = list(ALLOWED) + ["tests", "bench"]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
SOURCE_SUFFIXES = (".h", ".cpp", ".h.in", ".cpp.in", ".rc")


def product_files():
    for folder in ALLOWED:
        for base, _dirs, names in os.walk(os.path.join(ROOT, folder)):
            for name in sorted(names):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(base, name), ROOT)


def resolve(including, target):
    """The repository file that an include names, or None (a system or
    generated header without a template)."""
    for candidate in (target, os.path.join(os.path.dirname(including), target)):
        for suffix in ("", ".in"):
            path = os.path.normpath(candidate + suffix)
            if os.path.isfile(os.path.join(ROOT, path)):
                return path
    return None


def system_tests():
    """Faults for the files outside SYSTEM_FOLDERS that name _WIN32."""
    faults = []
    for folder in SCANNED_FOR_SYSTEM:
        for base, _dirs, names in os.walk(os.path.join(ROOT, folder)):
            relative = os.path.relpath(base, ROOT)
            if any(relative == f or relative.startswith(f + os.sep) for f in SYSTEM_FOLDERS):
                continue
            for name in sorted(names):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(relative, name)
                with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as handle:
                    for number, line in enumerate(handle, 1):
                        if SYSTEM_TEST.search(line):
                            faults.append(f"{path}:{number}: asks for _WIN32 outside platform/")
    return faults


def folder_of(path):
    return path.split(os.sep)[0]


def read_includes(path):
    with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as handle:
        for line in handle:
            match = INCLUDE.match(line)
            if match:
                yield match.group(1), match.group(2)


def find_circle(graph):
    """One circle of the file graph as a list of files, or None."""
    state = {}
    for start in sorted(graph):
        if state.get(start):
            continue
        stack = [(start, iter(sorted(graph[start])))]
        state[start] = 1
        trail = [start]
        while stack:
            node, children = stack[-1]
            child = next(children, None)
            if child is None:
                state[node] = 2
                stack.pop()
                trail.pop()
            elif state.get(child) == 1:
                return trail[trail.index(child):] + [child]
            elif not state.get(child):
                state[child] = 1
                trail.append(child)
                stack.append((child, iter(sorted(graph.get(child, ())))))
    return None


def main():
    show_graph = "--graph" in sys.argv[1:]
    graph = {}
    arrows = {}
    faults = []
    for path in product_files():
        graph.setdefault(path, set())
        source = folder_of(path)
        for kind, target in read_includes(path):
            if kind == "<":
                # The resource script is the Windows program's own by nature.
                exempt = source == "platform" or path.endswith(".rc")
                if not exempt and SYSTEM_HEADER.match(target):
                    faults.append(f"{path}: includes the system header <{target}>")
                continue
            resolved = resolve(path, target)
            if resolved is None:
                continue
            graph[path].add(resolved)
            destination = folder_of(resolved)
            if destination == source:
                continue
            arrows[(source, destination)] = arrows.get((source, destination), 0) + 1
            if destination not in ALLOWED[source]:
                faults.append(f"{path}: includes {resolved} ({source} -> {destination} points up)")
    faults.extend(system_tests())
    circle = find_circle(graph)
    if circle:
        faults.append("files include each other in a circle: " + " -> ".join(circle))

    if show_graph:
        order = list(ALLOWED)
        for (source, destination), count in sorted(
                arrows.items(), key=lambda item: (-order.index(item[0][0]), item[0][1])):
            print(f"{source:>8} -> {destination:<8} {count:4d}")
        sys.stdout.flush()
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        return 1
    print(f"{len(graph)} files: no circle, no upward arrow, system headers and _WIN32 only in "
          "platform/")
    return 0


if __name__ == "__main__":
    sys.exit(main())
