#!/usr/bin/env python3
"""Checks that the program's includes point down its layers and never run in a circle.

Reads every quoted #include of the files under src/, places each file in its layer by its
path, and fails (exit 1) on an include of a higher layer, of a sibling the layer may not see,
or on any circle of includes between files.
"""
import os
import re
import sys

# Lowest first. A layer may include itself and the layers named in its `sees` list.
LAYERS = [
    ("seam", "seam/", []),
    ("sim", "seam/sim/", ["seam"]),
    ("framework", "framework/", ["seam"]),
    # The resource script uses the framework's standard command and string numbers.
    ("resources", "res/", ["framework"]),
    ("conventions", "netapi/", ["seam", "framework"]),
    ("pages", "pages/", ["seam", "framework", "conventions", "resources"]),
    ("browser", "browser/", ["seam", "framework", "conventions", "resources"]),
    ("pagehost", "pagehost/", ["seam", "framework", "conventions", "resources", "pages"]),
    ("app", "app/", ["seam", "framework", "conventions", "resources", "pages",
                     "browser", "pagehost"]),
]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def layer_of(path):
    # The longest matching prefix wins, so that seam/sim/ is not taken for seam/.
    best = None
    for name, prefix, _ in LAYERS:
        if path.startswith(prefix) and (best is None or len(prefix) > len(best[1])):
            best = (name, prefix)
    return best[0] if best else None


def read_graph(src):
    graph = {}
    for root, _, files in os.walk(src):
        for name in files:
            if not name.endswith((".h", ".cpp", ".rc")):
                continue
            full = os.path.join(root, name)
            rel = os.path.relpath(full, src).replace(os.sep, "/")
            with open(full, encoding="utf-8", errors="replace") as f:
                text = f.read()
            here = os.path.dirname(rel)
            targets = []
            for inc in INCLUDE.findall(text):
                local = os.path.normpath(os.path.join(here, inc)).replace(os.sep, "/")
                targets.append(local if os.path.exists(os.path.join(src, local)) else inc)
            graph[rel] = targets
    return graph


def modules(graph):
    # A header and its source are one unit: two units that include each other form a circle
    # even when no header includes the other.
    unit = lambda path: os.path.splitext(path)[0]
    sources = {unit(path) for path in graph if path.endswith(".cpp")}

    def private_part(path, target):
        # A header without a source of its own that includes the includer's own header holds
        # that unit's private part (say, the definitions of a class's nested records).
        return unit(target) not in sources and unit(path) + ".h" in graph.get(target, [])

    joined = {}
    for path, targets in graph.items():
        joined.setdefault(unit(path), set()).update(
            unit(t) for t in targets if t in graph and unit(t) != unit(path) and not private_part(path, t))
    return joined


def find_circles(graph):
    circles, state, stack = [], {}, []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for target in graph.get(node, []):
            if target not in graph:
                continue
            if state.get(target) == "open":
                circles.append(stack[stack.index(target):] + [target])
            elif target not in state:
                visit(target)
        stack.pop()
        state[node] = "done"

    for node in sorted(graph):
        if node not in state:
            visit(node)
    return circles


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")
    graph = read_graph(src)
    sees = {name: set(allowed) | {name} for name, _, allowed in LAYERS}
    faults = []
    for path, targets in sorted(graph.items()):
        mine = layer_of(path)
        if mine is None:
            faults.append(f"{path}: in no layer")
            continue
        for target in targets:
            theirs = layer_of(target)
            if theirs is None:
                faults.append(f"{path} includes {target}, which is in no layer")
            elif theirs not in sees[mine]:
                faults.append(f"{path} ({mine}) includes {target} ({theirs})")
    for circle in find_circles(modules(graph)):
        faults.append("circle: " + " -> ".join(circle))
    for fault in faults:
        print(fault)
    print(f"{len(graph)} files, {sum(map(len, graph.values()))} includes, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
