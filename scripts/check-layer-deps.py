#!/usr/bin/env python3
"""Checks the direction of the layers from what the compiler opened.

Reads Ninja's dependency records of a build (`ninja -t deps`: every object
with the headers its compilation opened) and fails when an object of a layer
library opened a header of a layer it may not use:

    app -> editor -> dialogs -> {model, platform/qt} -> platform/core

model/ and platform/qt/ do not use each other, and the Qt-free libraries
(platform/core, model) open no Qt header either. A header belongs to the layer
of the folder it really lies in (symbolic links and ".." taken), however the
include that reached it was spelt; a header outside the source tree is a
system, Qt or third-party one. An object belongs to the library whose
CMakeFiles/<library>.dir/ folder it is built in, its generated moc objects
included; objects of other targets (tests, benchmarks, fuzz targets) are not
judged.

Usage: check-layer-deps.py BUILD_FOLDER (a Ninja build of this project,
built). Exit status: 0 every opened header is allowed, 1 some object opened a
header against the direction, 2 the build cannot be judged (not a Ninja
build, nothing built yet, no compile_commands.json).
"""

import functools
import json
import os
import re
import shlex
import subprocess
import sys

# The layer each library is built for, and the layers each layer may use
# besides its own.
LIBRARY_LAYERS = {
    "skicco_platform_core": "platform/core",
    "skicco_model": "model",
    "skicco_platform_qt": "platform/qt",
    "skicco_dialogs": "dialogs",
    "skicco_editor": "editor",
    "skicco_app": "app",
    "Skicco": "app",
}
USES = {
    "platform/core": set(),
    "model": {"platform/core"},
    "platform/qt": {"platform/core"},
    "dialogs": {"model", "platform/qt", "platform/core"},
    "editor": {"dialogs", "model", "platform/qt", "platform/core"},
    "app": {"editor", "dialogs", "model", "platform/qt", "platform/core"},
}
QT_FREE = {"platform/core", "model"}
# The library whose compile commands name Qt's include folders.
QT_LIBRARY = "skicco_platform_qt"

OBJECT_TARGET = re.compile(r"(?:^|/)CMakeFiles/([^/]+)\.dir/")


def cannot_judge(message):
    print(f"layer deps: {message}", file=sys.stderr)
    sys.exit(2)


def inside(path, folder):
    return path == folder or path.startswith(folder + os.sep)


def source_root(build):
    """The source tree the build was configured from, from its CMake cache."""
    try:
        with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
            for line in cache:
                if line.startswith("CMAKE_HOME_DIRECTORY:"):
                    return os.path.realpath(line.split("=", 1)[1].strip())
    except FileNotFoundError:
        pass
    cannot_judge(f"{build} has no CMakeCache.txt naming its source tree")


def include_folders(directory, words):
    """The include folders a compile command names, made absolute."""
    folders = []
    for i, word in enumerate(words):
        for flag in ("-isystem", "-iquote", "-idirafter", "-I"):
            if word == flag and i + 1 < len(words):
                folders.append(words[i + 1])
            elif word.startswith(flag) and len(word) > len(flag):
                folders.append(word[len(flag):])
            else:
                continue
            break
    return {os.path.realpath(os.path.join(directory, f)) for f in folders}


def layer_compiles(build):
    """{object: (its source file, its include folders)} for the objects of the
    layer libraries in the build's compile_commands.json."""
    try:
        with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
            entries = json.load(f)
    except FileNotFoundError:
        cannot_judge(f"{build} has no compile_commands.json (the check finds Qt's "
                     "include folders and each object's source file there)")
    compiles = {}
    for entry in entries:
        words = shlex.split(entry["command"])
        obj = words[words.index("-o") + 1] if "-o" in words else ""
        match = OBJECT_TARGET.search(obj)
        if match and match.group(1) in LIBRARY_LAYERS:
            source = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
            compiles[obj] = (source, include_folders(entry["directory"], words))
    return compiles


def qt_folders(compiles, build, root):
    """Qt's include folders: those the window layer is compiled with that lie
    outside the source tree and the build and that the Qt-free layers do not
    get."""
    qt_lib, qt_free = set(), set()
    for obj, (_, folders) in compiles.items():
        library = OBJECT_TARGET.search(obj).group(1)
        if library == QT_LIBRARY:
            qt_lib |= folders
        elif LIBRARY_LAYERS[library] in QT_FREE:
            qt_free |= folders
    folders = {f for f in qt_lib - qt_free if not inside(f, root) and not inside(f, build)}
    if not folders:
        cannot_judge(f"found no Qt include folder in the compile commands of {QT_LIBRARY}")
    return folders


def deps_records(build):
    """{object: [opened files]} for every object of the layer libraries that
    Ninja holds a dependency record of."""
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
            if current is not None:
                current.append(line.strip())
            continue
        # "<object>: #deps N, deps mtime M (VALID)"
        target = line.split(": #deps", 1)[0]
        match = OBJECT_TARGET.search(target)
        current = None
        if match and match.group(1) in LIBRARY_LAYERS:
            current = records.setdefault(target, [])
    return records


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        sys.exit(2)
    build = os.path.realpath(sys.argv[1])
    records = deps_records(build)
    if not records:
        cannot_judge(f"no dependency records of the layer libraries in {build}: build it first")
    root = source_root(build)
    compiles = layer_compiles(build)
    qt = qt_folders(compiles, build, root)

    # Most headers are opened by many objects: each path is looked at once.
    @functools.lru_cache(maxsize=None)
    def where(path):
        """(the path as shown, its layer or None, whether it is Qt's)"""
        real = os.path.realpath(os.path.join(build, path))
        if not inside(real, root):
            return real, None, any(inside(real, f) for f in qt)
        relative = os.path.relpath(real, root)
        return relative, next((name for name in USES if inside(relative, name)), None), False

    refused = 0
    for obj in sorted(records):
        if not records[obj]:
            continue
        library = OBJECT_TARGET.search(obj).group(1)
        layer = LIBRARY_LAYERS[library]
        # The source file as the compile command names it (among the files
        # opened clang lists its sanitizer ignore lists before the source).
        source = where(compiles[obj][0] if obj in compiles else records[obj][0])[0]
        for header in records[obj]:
            shown, used, is_qt = where(header)
            if used is not None and used != layer and used not in USES[layer]:
                reason = f"{layer} may not include {used}"
            elif is_qt and layer in QT_FREE:
                reason = f"a Qt header; {layer} includes no Qt"
            else:
                continue
            print(f"layer deps: {source}: opened {shown} ({reason}; object {obj} of {library})")
            refused += 1
    if refused:
        print("layer deps: the compiler opened headers against "
              "app -> editor -> dialogs -> {model, platform/qt} -> platform/core")
        sys.exit(1)
    print(f"layer deps: every header the {len(records)} objects of the layer libraries opened "
          "follows app -> editor -> dialogs -> {model, platform/qt} -> platform/core")


if __name__ == "__main__":
    main()
