#!/usr/bin/env python3
"""Checks the layering of src/ from the #include lines and the CMake files.

The libraries and their dependencies come from the omra_layer(<target> ... DEPS ...) calls of
src/**/CMakeLists.txt; a library owns the folder of its CMakeLists.txt. An #include of a
project header is an edge from the including file's folder to the header's folder: a quoted one
found beside the file or under src/, or an angle-bracket one of the form <folder/...> found under
src/. The check fails when
  - the CMake dependencies of the libraries form a cycle,
  - the folders' include graph has a cycle,
  - a folder includes one above it (a library that depends, at any depth, on its own),
  - a folder includes one nested in a folder above it, whatever the nested one's own place, or
  - a library includes a folder whose library its DEPS do not name, or one that no library
    builds.
Exit status 0 when all holds, 1 with one line per fault otherwise.

Usage: check-layers.py [project-root]   (default: the folder above this script)
"""

import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
SOURCE_SUFFIXES = (".cpp", ".h")


class CMakeError(Exception):
    pass


def strip_comment(line):
    """The line without its # comment (a # inside a quoted argument stays)."""
    quoted = False
    for i, ch in enumerate(line):
        if ch == '"' and (i == 0 or line[i - 1] != "\\"):
            quoted = not quoted
        elif ch == "#" and not quoted:
            return line[:i]
    return line


def commands(text):
    """The commands of a CMake file in order: (name, [argument tokens])."""
    body = "\n".join(strip_comment(line) for line in text.splitlines())
    out = []
    pos = 0
    start = re.compile(r"([A-Za-z_][A-Za-z0-9_]*)\s*\(")
    while True:
        m = start.search(body, pos)
        if not m:
            return out
        depth, i, quoted = 1, m.end(), False
        while i < len(body) and depth:
            ch = body[i]
            if ch == '"':
                quoted = not quoted
            elif not quoted and ch == "(":
                depth += 1
            elif not quoted and ch == ")":
                depth -= 1
            i += 1
        args = re.findall(r'"[^"]*"|[^\s()]+', body[m.end():i - 1])
        out.append((m.group(1).lower(), [a.strip('"') for a in args]))
        pos = i


def expand(token, variables, where, strict=True):
    """A token with ${var} references replaced; a whole-token reference splices a list. An
    unknown variable stops the check when `strict` (the arguments of omra_layer), else stays."""
    whole = re.fullmatch(r"\$\{(\w+)\}", token)
    if whole:
        name = whole.group(1)
        if name in variables:
            return list(variables[name])
        if strict:
            raise CMakeError(f"{where}: cannot read ${{{name}}}")
        return [token]

    def one(m):
        if m.group(1) in variables:
            return ";".join(variables[m.group(1)])
        if strict:
            raise CMakeError(f"{where}: cannot read ${{{m.group(1)}}}")
        return m.group(0)

    return [re.sub(r"\$\{(\w+)\}", one, token)]


def read_layers(root):
    """{library: {"deps": [...], "folder": ..., "file": ...}} from src/**/CMakeLists.txt."""
    src = os.path.join(root, "src")
    layers = {}
    for folder, _, files in sorted(os.walk(src)):
        if "CMakeLists.txt" not in files:
            continue
        path = os.path.join(folder, "CMakeLists.txt")
        where = os.path.relpath(path, root)
        variables = {
            "PROJECT_SOURCE_DIR": [root],
            "CMAKE_SOURCE_DIR": [root],
            "CMAKE_CURRENT_SOURCE_DIR": [folder],
        }
        with open(path, encoding="utf-8") as f:
            text = f.read()
        def loose(tokens):
            return [v for a in tokens for v in expand(a, variables, where, strict=False)]

        # Conditions are not followed: a dependency added under an if() counts as declared.
        for name, args in commands(text):
            if name == "set" and args:
                variables[args[0]] = loose(args[1:])
            elif name == "list" and len(args) >= 2 and args[0] in ("APPEND", "PREPEND"):
                values = loose(args[2:])
                old = variables.get(args[1], [])
                variables[args[1]] = old + values if args[0] == "APPEND" else values + old
            elif name == "omra_layer" and args:
                target = args[0]
                sections = {"DEPS": [], "EXCLUDE": []}
                current = None
                for a in args[1:]:
                    if a in sections:
                        current = a
                    elif current is None:
                        raise CMakeError(f"{where}: omra_layer({target}): stray argument {a}")
                    else:
                        sections[current].extend(expand(a, variables, where))
                if target in layers:
                    raise CMakeError(f"{where}: {target} is defined twice")
                layers[target] = {
                    "deps": sections["DEPS"],
                    "folder": os.path.relpath(folder, root),
                    "file": where,
                }
    return layers


def read_includes(root):
    """{folder: {included folder: (file, include text)}} over src/, one example per edge."""
    src = os.path.join(root, "src")
    edges = defaultdict(dict)
    folders = set()
    for folder, _, files in sorted(os.walk(src)):
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            here = os.path.relpath(folder, root)
            folders.add(here)
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    include = m.group(1) or m.group(2)
                    if m.group(1):
                        target = resolve(include, (folder, src))
                    elif "/" in include:
                        # The compiler finds <folder/...> through the include path, which holds
                        # src/; <vector> or <curl/curl.h> are not found there.
                        target = resolve(include, (src,))
                    else:
                        target = None
                    if target is None:
                        continue  # generated at build time, or not ours
                    there = os.path.relpath(os.path.dirname(target), root)
                    if there != here:
                        edges[here].setdefault(there, (os.path.relpath(path, root), include))
    return folders, edges


def resolve(include, bases):
    """The header an include names, looked for under each base in turn; None when none has it."""
    for base in bases:
        candidate = os.path.normpath(os.path.join(base, include))
        if os.path.isfile(candidate):
            return candidate
    return None


def cycles(nodes, succ):
    """The strongly connected components of more than one node (Tarjan), each sorted."""
    index, low, stack, on_stack, out = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(succ.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                out.append(sorted(component))

    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return out


def reach(start, succ):
    seen, todo = set(), [start]
    while todo:
        v = todo.pop()
        for w in succ.get(v, ()):
            if w not in seen:
                seen.add(w)
                todo.append(w)
    return seen


def nested_in_above(there, here, mine, folder_lib, below):
    """The folder above `here` (its library `mine`) that `there` sits in, or None. The tree
    then says the included folder belongs to a higher layer, whatever its own library is."""
    parent = os.path.dirname(there)
    while parent and parent != "src":
        lib = folder_lib.get(parent)
        if lib is not None and lib != mine and mine in below[lib]:
            return parent
        parent = os.path.dirname(parent)
    return None


def check(root):
    """The faults found, one text each."""
    try:
        layers = read_layers(root)
    except CMakeError as e:
        return [str(e)]
    faults = []
    folder_lib = {}
    for lib, info in sorted(layers.items()):
        f = info["folder"]
        if f in folder_lib:
            faults.append(f"{f} is built by both {folder_lib[f]} and {lib}")
        folder_lib[f] = lib
    lib_deps = {lib: [d for d in info["deps"] if d in layers] for lib, info in layers.items()}

    for component in cycles(layers.keys(), lib_deps):
        faults.append("cycle in the CMake dependencies: " + " ↔ ".join(component))
    if faults:
        return faults  # without one library per folder and an order of them, "above" means nothing

    folders, edges = read_includes(root)
    for component in cycles(folders, {f: set(e) for f, e in edges.items()}):
        members = set(component)
        shown = [
            f"{edges[a][b][0]} includes {edges[a][b][1]}"
            for a in component for b in sorted(edges.get(a, {})) if b in members
        ]
        faults.append("folder cycle " + " ↔ ".join(component) + ": " + "; ".join(shown))

    below = {lib: reach(lib, lib_deps) for lib in layers}  # what each library stands on
    for here in sorted(edges):
        mine = folder_lib.get(here)
        for there, (path, include) in sorted(edges[here].items()):
            theirs = folder_lib.get(there)
            if mine is None:
                continue  # the program's own folder, or one without a library
            if theirs is None:
                faults.append(f"{path} includes {include}: no omra_layer builds {there}")
            elif theirs == mine:
                continue
            elif (above := nested_in_above(there, here, mine, folder_lib, below)) is not None:
                faults.append(f"{path} includes {include}: {there} is nested in {above} "
                              f"({folder_lib[above]}), a layer above {here} ({mine})")
            elif mine in below[theirs]:
                faults.append(f"{path} includes {include}: {there} ({theirs}) is a layer above "
                              f"{here} ({mine})")
            elif theirs not in layers[mine]["deps"]:
                faults.append(f"{path} includes {include}: the DEPS of {mine} "
                              f"({layers[mine]['file']}) do not name {theirs}")
    return faults


def main(argv):
    root = os.path.abspath(argv[1] if len(argv) > 1 else
                           os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    faults = check(root)
    for fault in faults:
        print("layer check: " + fault)
    if faults:
        return 1
    print(f"layer check: {len(read_layers(root))} libraries; includes go down the layers only, "
          "no cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
