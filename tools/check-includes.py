#!/usr/bin/env python3
"""Fails when an include or a library link runs against the layers of the source tree, or when project files
include each other in a loop.

Layers, from the bottom: engine/ (its backends and headless host are parts only hosts may use), shell/, then
screens/ and games/ side by side, then app/, then the hosts (desktop/, android/, web/, tools/headless/). The game may
include the engine's interfaces but no backend and no host; a host may include the engine and, of the game,
only the entry header app/app_entry.h. The engine's own files include neither its headless host nor a backend,
and those two include nothing of each other. A source file defines the header of its own folder only (a.cpp
beside a.h), never one of another folder. Each layer's library links only the layers below it. tests/ and
bench/ are not checked.

Usage: check-includes.py [SOURCE_ROOT]   (prints one line per fault; exit status 1 when there is any)
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
HOSTS = ("desktop", "android", "web", "tools/headless")
ENTRY_HEADER = "app/app_entry.h"
ENGINE_PRIVATE = ("engine/backends/", "engine/headless/")
HEADER_SUFFIXES = (".h", ".hpp")

# Each layer's library and the libraries it may link; other targets (hosts, tests, tools) are not checked.
LAYER_LIBRARIES = {
    "pomvilla_engine": set(),
    "pomvilla_headless": {"pomvilla_engine"},
    "pomvilla_engine_sdl": {"pomvilla_engine"},
    "pomvilla_engine_web": {"pomvilla_engine"},
    "pomvilla_shell": {"pomvilla_engine"},
    "pomvilla_screens": {"pomvilla_engine", "pomvilla_shell"},
    "pomvilla_games": {"pomvilla_engine", "pomvilla_shell"},
    "pomvilla_app": {"pomvilla_engine", "pomvilla_shell", "pomvilla_screens", "pomvilla_games"},
    "pomvilla_game": {"pomvilla_engine", "pomvilla_shell", "pomvilla_screens", "pomvilla_games", "pomvilla_app"},
}
LINK = re.compile(r"target_link_libraries\s*\(([^)]*)\)", re.S)

# Which top folders each game layer may include.
GAME_LAYERS = {
    "shell": {"engine", "shell"},
    "screens": {"engine", "shell", "screens"},
    "games": {"engine", "shell", "games"},
    "app": {"engine", "shell", "screens", "games", "app"},
}


def layer_of(path):
    for host in HOSTS:
        if path.startswith(host + "/"):
            return "host"
    top = path.split("/", 1)[0]
    if top == "engine":
        return "engine"
    if top in GAME_LAYERS:
        return top
    return None


def engine_part(path):
    """Which part of the engine a path is in: "backends", "headless" or "core"."""
    for private in ENGINE_PRIVATE:
        if path.startswith(private):
            return private.split("/")[1]
    return "core"


def stem(path):
    return os.path.splitext(os.path.basename(path))[0]


def fault(source, target):
    """A reason string when `source` may not include `target`, else None."""
    src = layer_of(source)
    dst_top = target.split("/", 1)[0]
    dst = layer_of(target)
    if (not source.endswith(HEADER_SUFFIXES) and target.endswith(HEADER_SUFFIXES) and dst is not None
            and stem(source) == stem(target) and os.path.dirname(source) != os.path.dirname(target)):
        return "a source file defines only a header of its own folder"
    if src == "engine":
        if dst != "engine":
            return "the engine includes nothing above it"
        src_part, dst_part = engine_part(source), engine_part(target)
        if src_part != dst_part and dst_part != "core":
            return f"the engine's {src_part} files include nothing of engine/{dst_part}/"
        return None
    if src in GAME_LAYERS:
        if dst == "host":
            return "the game includes no host"
        if target.startswith(ENGINE_PRIVATE) and not source.startswith(ENGINE_PRIVATE):
            return "the game includes no engine backend or headless host"
        if dst in ("engine",) or dst_top in GAME_LAYERS[src]:
            return None
        if dst is None:
            return None  # not a project header (a system header found by quotes)
        return f"{src}/ may include only {', '.join(sorted(GAME_LAYERS[src]))}"
    if src == "host":
        if dst in GAME_LAYERS and target != ENTRY_HEADER:
            return f"a host includes of the game only {ENTRY_HEADER}"
    return None


def project_files(root):
    """Every file of the checked folders, as a path relative to `root` with forward slashes."""
    for base, dirs, files in os.walk(root):
        rel = os.path.relpath(base, root)
        top = rel.split(os.sep, 1)[0]
        if rel != "." and top.startswith(".") or top in ("build", "tests", "bench", "assets", "node_modules", "docs"):
            dirs[:] = []
            continue
        if rel == ".":
            continue  # no sources at the top
        for name in files:
            yield os.path.normpath(os.path.join(rel, name)).replace(os.sep, "/")


def sources(root):
    return (path for path in project_files(root) if path.endswith(SOURCE_SUFFIXES))


def cmake_files(root):
    top = os.path.join(root, "CMakeLists.txt")
    if os.path.isfile(top):
        yield "CMakeLists.txt"
    for path in project_files(root):
        if os.path.basename(path) == "CMakeLists.txt":
            yield path


def link_faults(root):
    """One line for each layer library that links a library not below it."""
    problems = []
    for path in sorted(set(cmake_files(root))):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for m in LINK.finditer(text):
            words = m.group(1).split()
            if not words or words[0] not in LAYER_LIBRARIES:
                continue
            allowed = LAYER_LIBRARIES[words[0]]
            for word in words[1:]:
                if word in LAYER_LIBRARIES and word != words[0] and word not in allowed:
                    number = text.count("\n", 0, m.start()) + 1
                    problems.append(f"{path}:{number}: {words[0]} links {word}: a layer links only the layers below it")
    return problems


def includes(root, path):
    found = []
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                found.append((number, m.group(1)))
    return found


def find_cycles(graph):
    """Every include loop among project files, each as a list of paths (first repeated at the end)."""
    cycles, state, stack = [], {}, []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for nxt in graph.get(node, ()):
            if state.get(nxt) == 1:
                cycles.append(stack[stack.index(nxt):] + [nxt])
            elif nxt not in state:
                visit(nxt)
        stack.pop()
        state[node] = 2

    for node in sorted(graph):
        if node not in state:
            visit(node)
    return cycles


def check(root):
    problems = []
    graph = {}
    files = set(sources(root))
    for path in sorted(files):
        for number, target in includes(root, path):
            reason = fault(path, target)
            if reason:
                problems.append(f"{path}:{number}: includes {target}: {reason}")
            if target in files:
                graph.setdefault(path, []).append(target)
    # Source files are leaves; a loop runs through headers only. Layer folders seen as units also may not loop.
    for cycle in find_cycles(graph):
        problems.append("include loop: " + " -> ".join(cycle))
    folder_graph = {}
    for path, targets in graph.items():
        for target in targets:
            a, b = os.path.dirname(path), os.path.dirname(target)
            if a != b:
                folder_graph.setdefault(a, set()).add(b)
    for cycle in find_cycles({k: sorted(v) for k, v in folder_graph.items()}):
        problems.append("folders include each other: " + " -> ".join(cycle))
    problems.extend(link_faults(root))
    return problems


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    problems = check(root)
    for line in problems:
        print(line)
    if problems:
        print(f"{len(problems)} fault(s) against the layers")
        return 1
    print("includes follow the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
