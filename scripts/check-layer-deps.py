#!/usr/bin/env python3
"""Checks the direction of the layers from what the compiler opened.

Reads the layer table the build was configured with (skicco-layers.json,
written by CMakeLists.txt: each layer's folder, library, the layers it
uses, whether it sees Qt, what its library links, and Qt's include folders)
and Ninja's dependency records of the build (`ninja -t deps`: every object
with the files its compilation opened), and fails when an object of a layer
opened a file of a layer it may not use:

    app -> editor -> dialogs -> {model, platform/qt} -> platform/core

A layer may use the layers its table row names and, through them, theirs.
model/ and platform/qt/ do not use each other, and the layers that see no Qt
(platform/core, model) open no Qt header either. Every header of a layer is
also compiled on its own in its layer (a one-line source the build makes for
it), so a header is judged in its own layer whoever includes it, and a
refusal of that object names the header.

Where things belong:
- An object belongs to the target whose CMakeFiles/<target>.dir/ folder it is
  built in. Objects of the layers' libraries and executables (their moc
  objects included) are judged in their layer, and must be built from a file
  of that layer. Objects of other targets are not judged when they are built
  from the folders that hold no layer (tests, benchmarks, fuzz targets); any
  other object cannot be placed and fails the check, naming it.
- Every .cpp of a layer's folder, at any depth, must be the source of an
  object of its layer, and every .h must be compiled on its own there; a
  source file elsewhere in the tree, outside the folders that hold no layer
  (and hidden and build folders), cannot be placed and fails the check.
- An opened file belongs to the layer of the folder it really lies in
  (symbolic links and ".." resolved), however the include that reached it was
  spelt; a generated file of the build to the layer of the target it was
  generated for. A file under an include folder of Qt's targets is Qt's; one
  elsewhere outside the source tree is a system or third-party one. A file of
  the tree or the build that lies in no layer cannot be placed and fails the
  check when a layer's object opens it.
- What a layer's library links (from the build) must be what the table gives
  it: Qt only where the layer sees Qt, our libraries only of the layers it
  may use.

Usage: check-layer-deps.py BUILD_FOLDER (a Ninja build of this project,
built). Exit status: 0 every opened file is allowed, 1 some object opened a
file against the direction, something could not be placed or a link is
against the table, 2 the build cannot be
judged (not a Ninja build, no layer table, an object of a layer not built).
"""

import functools
import json
import os
import re
import shlex
import subprocess
import sys

OBJECT_TARGET = re.compile(r"(?:^|/)CMakeFiles/([^/]+)\.dir/")
AUTOGEN = re.compile(r"^([^/]+)_autogen/")


def cannot_judge(message):
    print(f"layer deps: {message}", file=sys.stderr)
    sys.exit(2)


def inside(path, folder):
    return path == folder or path.startswith(folder + os.sep)


class Table:
    """The layer table the build was configured with."""

    def __init__(self, build):
        path = os.path.join(build, "skicco-layers.json")
        try:
            with open(path, encoding="utf-8") as f:
                table = json.load(f)
        except FileNotFoundError:
            cannot_judge(f"{build} has no skicco-layers.json (the layer table CMakeLists.txt "
                         "writes): configure it with this project's CMakeLists.txt")
        self.root = os.path.realpath(table["source_root"])
        self.own_headers = os.path.realpath(table["own_header_sources"])
        self.outside = list(table["outside_layers"])
        self.qt_folders = {os.path.realpath(f) for f in table["qt_include_folders"]}
        if not self.qt_folders:
            cannot_judge("the layer table names no include folder of Qt's targets")
        self.layers = {row["folder"]: row for row in table["layers"]}
        # The target each layer's objects are built in.
        self.target_layer = {}
        for folder, row in self.layers.items():
            self.target_layer[row["library"]] = folder
            if row["executable"]:
                self.target_layer[row["executable"]] = folder
        # What each layer may open: its own files and those of the layers it
        # uses, and of theirs.
        self.allowed = {}
        for folder in self.layers:
            seen, todo = set(), [folder]
            while todo:
                layer = todo.pop()
                if layer not in seen:
                    seen.add(layer)
                    todo.extend(self.layers[layer]["uses"])
            self.allowed[folder] = seen

    def direction(self):
        """The layers, top first, each with the layers it uses, as the table
        gives them."""
        return "; ".join(
            f"{folder} -> {', '.join(row['uses'])}" if row["uses"] else folder
            for folder, row in reversed(self.layers.items()))

    def layer_of(self, relative):
        """The layer whose folder holds a path of the tree (the deepest one)."""
        found = None
        for folder in self.layers:
            if inside(relative, folder) and (found is None or len(folder) > len(found)):
                found = folder
        return found

    def outside_folder(self, relative):
        return next((f for f in self.outside if inside(relative, f)), None)


SOURCE_LIKE = (".c", ".cc", ".cxx", ".hh", ".hpp", ".hxx", ".inl")


def tree_sources(table, build):
    """Every .cpp, .h or other source-like file of the source tree outside
    hidden folders, build folders and the folders that hold no layer, as a
    path relative to the tree (folders behind symbolic links not entered)."""
    root = table.root
    for folder, subfolders, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        kept = []
        for sub in subfolders:
            path = os.path.join(folder, sub)
            if (sub.startswith(".") or os.path.realpath(path) == build
                    or table.outside_folder(os.path.normpath(os.path.join(relative, sub)))
                    or os.path.exists(os.path.join(path, "CMakeCache.txt"))
                    or os.path.exists(os.path.join(path, "CMakeFiles"))):
                continue
            kept.append(sub)
        subfolders[:] = kept
        for name in files:
            if name.endswith((".cpp", ".h") + SOURCE_LIKE):
                yield os.path.normpath(os.path.join(relative, name))


def compile_sources(build):
    """{object: its source file} for every entry of compile_commands.json."""
    try:
        with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
            entries = json.load(f)
    except FileNotFoundError:
        cannot_judge(f"{build} has no compile_commands.json (the check finds each "
                     "object's source file there)")
    sources = {}
    for entry in entries:
        words = shlex.split(entry["command"])
        if "-o" in words:
            obj = os.path.normpath(words[words.index("-o") + 1])
            sources[obj] = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    return sources


def deps_records(build):
    """{object: [opened files]} for every object Ninja holds a record of."""
    if not os.path.isfile(os.path.join(build, "build.ninja")):
        cannot_judge(f"{build} is not a Ninja build (no build.ninja); "
                     "the check reads Ninja's dependency records: configure with -G Ninja")
    result = subprocess.run(["ninja", "-C", build, "-t", "deps"],
                            capture_output=True, text=True, check=False)
    if result.returncode != 0:
        cannot_judge(f"ninja -t deps failed: {result.stderr.strip()}")
    records, current = {}, None
    for line in result.stdout.splitlines():
        if not line.strip():
            continue
        if line[0].isspace():
            current.append(line.strip())
            continue
        # "<object>: #deps N, deps mtime M (VALID)"
        current = records.setdefault(os.path.normpath(line.split(": #deps", 1)[0]), [])
    return records


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        sys.exit(2)
    build = os.path.realpath(sys.argv[1])
    records = deps_records(build)
    table = Table(build)
    sources = compile_sources(build)
    root = table.root

    # Every object of a layer must have been built for its record to judge.
    unbuilt = sorted(obj for obj in sources
                     if OBJECT_TARGET.search(obj)
                     and OBJECT_TARGET.search(obj).group(1) in table.target_layer
                     and not records.get(obj))
    if unbuilt:
        shown = ", ".join(unbuilt[:3]) + (", ..." if len(unbuilt) > 3 else "")
        cannot_judge(f"{len(unbuilt)} objects of the layers in {build} have no dependency "
                     f"record ({shown}): build it first")

    # Most files are opened by many objects: each path is placed once.
    @functools.lru_cache(maxsize=None)
    def place(path):
        """(the path as shown, what it is, its layer): what is "layer" (its
        layer given), "qt", "system", "outside" (a folder that holds no
        layer, given as the layer) or "unplaced"."""
        real = os.path.realpath(os.path.join(build, path))
        if inside(real, build):
            relative = os.path.relpath(real, build)
            if inside(real, table.own_headers):
                header = os.path.relpath(real, table.own_headers)[:-len(".cpp")]
                layer = table.layer_of(header)
                return real, ("layer" if layer else "unplaced"), layer
            generated = AUTOGEN.match(relative)
            if generated and generated.group(1) in table.target_layer:
                return real, "layer", table.target_layer[generated.group(1)]
            return real, "unplaced", None
        if inside(real, root):
            relative = os.path.relpath(real, root)
            layer = table.layer_of(relative)
            if layer:
                return relative, "layer", layer
            outside = table.outside_folder(relative)
            if outside:
                return relative, "outside", outside
            return relative, "unplaced", None
        if any(inside(real, f) for f in table.qt_folders):
            return real, "qt", None
        return real, "system", None

    def shown_source(obj):
        """The file an object is shown by: the header for a header's own
        compile, else the source file of its compile command (among the
        files opened clang lists its sanitizer ignore lists first)."""
        source = sources.get(obj) or records[obj][0]
        real = os.path.realpath(os.path.join(build, source))
        if inside(real, table.own_headers):
            return os.path.relpath(real, table.own_headers)[:-len(".cpp")]
        return place(source)[0]

    refused = []
    judged = own_headers = not_judged = 0
    for obj in sorted(records):
        if not records[obj]:
            continue
        match = OBJECT_TARGET.search(obj)
        target = match.group(1) if match else None
        source = sources.get(obj) or records[obj][0]
        shown, kind, source_layer = place(source)
        layer = table.target_layer.get(target)
        if layer is None:
            # Tests, benchmarks and fuzz targets: built from the folders
            # that hold no layer, or generated for themselves.
            real = os.path.realpath(os.path.join(build, source))
            generated = AUTOGEN.match(os.path.relpath(real, build)) if inside(real, build) else None
            if kind == "outside" or (generated and generated.group(1) == target):
                not_judged += 1
                continue
            where = f"a file of {source_layer}" if kind == "layer" else "in no layer"
            refused.append(f"{shown}: object {obj} of {target or 'no target'} cannot be placed: "
                           f"its target is no layer's library or executable and its source "
                           f"lies {where}; give the target a layer in CMakeLists.txt")
            continue
        if kind != "layer" or source_layer != layer:
            where = f"of {source_layer}" if kind == "layer" else "in no layer"
            refused.append(f"{shown}: object {obj} of {target} ({layer}) is built from a "
                           f"file {where}")
            continue
        judged += 1
        if inside(os.path.realpath(os.path.join(build, source)), table.own_headers):
            own_headers += 1
        shown_obj = shown_source(obj)
        library = table.layers[layer]["library"]
        for path in records[obj]:
            opened, what, used = place(path)
            if what == "layer" and used not in table.allowed[layer]:
                reason = f"{layer} may not include {used}"
            elif what == "qt" and not table.layers[layer]["qt"]:
                reason = f"a Qt header; {layer} includes no Qt"
            elif what == "outside":
                reason = f"it lies in {used}/, which holds no layer"
            elif what == "unplaced":
                reason = "it lies in no layer's folder"
            else:
                continue
            refused.append(f"{shown_obj}: opened {opened} ({reason}; object {obj} of {library})")

    # Every source file of a layer's folder is built into its layer, and
    # every header also compiled on its own there; anything else in the tree
    # outside the folders that hold no layer is in no layer.
    built = {(match.group(1), source) for obj, source in sources.items()
             if (match := OBJECT_TARGET.search(obj))}
    for relative in tree_sources(table, build):
        layer = table.layer_of(relative)
        if relative.endswith(SOURCE_LIKE):
            refused.append(f"{relative}: only .cpp and .h files are built")
            continue
        if layer is None:
            refused.append(f"{relative}: it lies in no layer's folder")
            continue
        row = table.layers[layer]
        if relative.endswith(".h"):
            own = os.path.join(table.own_headers, relative + ".cpp")
            if (row["library"], own) not in built:
                refused.append(f"{relative}: no object of {row['library']} compiles it on its own")
        elif not any((target, os.path.realpath(os.path.join(root, relative))) in built
                     for target in (row["library"], row["executable"])):
            refused.append(f"{relative}: no object of {row['library']} is built from it")

    # What each layer's library and executable link, against the table.
    for layer, row in table.layers.items():
        libraries = {table.layers[used]["library"] for used in table.allowed[layer] - {layer}}
        for link in filter(None, row["links"].split(";")):
            if link.startswith(("Qt6::", "Qt::")):
                if not row["qt"]:
                    refused.append(f"{row['library']} links {link}, but {layer} sees no Qt")
            elif link in table.target_layer and link not in libraries:
                refused.append(f"{row['library']} links {link}, which {layer} may not use")

    for line in refused:
        print(f"layer deps: {line}")
    if refused:
        print(f"layer deps: the build goes against {table.direction()} or has files no layer holds")
        sys.exit(1)
    print(f"layer deps: the {judged} objects of the layers ({own_headers} of them headers "
          f"compiled on their own) opened only what {table.direction()} allows, and every source "
          f"file of the layers' folders is built in its layer; {not_judged} objects of tests, "
          "benchmarks and fuzz targets are not judged")


if __name__ == "__main__":
    main()
