#!/usr/bin/env python3
"""Layering check: reads every #include of the C++ sources and every target_link_libraries (and the
tolvan_add_layer DEPS and TEST_DEPS) of the CMake files, and fails on an arrow that points up or sideways.

Order, lowest first: platform/kernel, TolvanCore, vn_device, VN_Doc, vn_support, Tolvan/config, vn_draw,
Tolvan/shell, Tolvan/query, Tolvan/mapview, Tolvan/app. The platform folders archive, gdi and ui are the
ground floor: they need only platform/kernel (and Qt where said below); their tests too. Any layer from
TolvanCore up may use platform/archive and platform/gdi. Qt (its headers, its targets, platform/ui and the
Qt adapters: the qt/ and view/ folders of platform/gdi and vn_draw) is for platform/ui, the adapters and
the layers above vn_draw; vn_draw's own target and everything below it are Qt-free. tools/, bench/ and
fuzz/ sit above everything and no layer uses them; a layer's tests (tests/, testing/, TEST_DEPS) may also
use platform/ui's profile and the sample writers of tools/, as long as nothing those bring in sits above
the layer.

Usage: scripts/check_layers.py [source root]. Exit 0 when clean, 1 with one line per wrong arrow.
"""
import os
import re
import subprocess
import sys

# The layers in order, lowest first (rank = position). Each may use those before it.
RANKED = [
    "platform/kernel",
    "TolvanCore",
    "vn_device",
    "VN_Doc",
    "vn_support",
    "Tolvan/config",
    "vn_draw",
    "Tolvan/shell",
    "Tolvan/query",
    "Tolvan/mapview",
    "Tolvan/app",
]
RANK = {name: i for i, name in enumerate(RANKED)}
GROUND = ["platform/archive", "platform/gdi", "platform/ui"]
TOP = ["tools", "bench", "fuzz"]  # developer programs: may use anything, used by no layer
QT_ABOVE = RANK["vn_draw"]
ADAPTERS = {"qt", "view"}  # the Qt parts of platform/gdi and vn_draw
KNOWN = RANKED + GROUND + TOP

SOURCE_SUFFIXES = (".cpp", ".h", ".hpp", ".cc")
QT_INCLUDE = re.compile(r"^Q[A-Za-z]")  # <QImage>, <QtCore/QString>
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def folder_of(path):
    """The layer folder a repository path belongs to, or None outside the layers."""
    for name in sorted(KNOWN, key=len, reverse=True):
        if path == name or path.startswith(name + "/"):
            return name
    return None


class Unit:
    """What sits on one side of an arrow: a folder, whether it is one of the folder's Qt adapters (qt/ or
    view/, targets named *_qt or *_view), whether it is test code (tests/, testing/, a test target)."""

    def __init__(self, folder, qt=False, test=False):
        self.folder, self.qt, self.test = folder, qt, test

    @staticmethod
    def of_path(path):
        parts = path.split("/")
        return Unit(folder_of(path), bool(ADAPTERS & set(parts)), "tests" in parts or "testing" in parts)


def qt_allowed(unit):
    """Qt is for platform/ui, the Qt adapters and the layers above vn_draw; vn_draw's own target is
    Qt-free, so that the device, the recipe and the render thread run headless."""
    return unit.qt or unit.folder in TOP or unit.folder == "platform/ui" or RANK.get(unit.folder, -1) > QT_ABOVE


def may_use(user, used):
    """None when `user` may depend on `used`, else the reason it may not."""
    if user.folder in TOP:
        return None
    if used.folder in TOP:
        # A layer's tests may build their data with the sample writers (what those bring in is checked
        # through the link graph); the layer itself never uses a developer tool.
        return None if user.test else f"a layer uses {used.folder}/"
    if used.folder == user.folder:
        # (A test target named through a variable, qt None, may be the adapter's own test.)
        if used.qt and not (user.qt is None or qt_allowed(user)):
            return f"{user.folder}'s Qt-free part uses its Qt adapter"
        return None
    if used.folder == "platform/kernel":
        return None
    if user.folder in GROUND or user.folder == "platform/kernel":
        return f"{user.folder} needs only platform/kernel"
    if used.qt or used.folder == "platform/ui":
        # The profile of platform/ui is ground floor to every layer's tests; its Qt stays behind it.
        if qt_allowed(user) or (user.test and not used.qt):
            return None
        return f"{user.folder} is Qt-free but uses Qt code ({used.folder})"
    if used.folder in GROUND:
        return None
    return None if RANK[used.folder] < RANK[user.folder] else f"{user.folder} is not above {used.folder}"


def git_files(root):
    out = subprocess.run(["git", "-C", root, "ls-files", "--cached", "--others", "--exclude-standard"],
                         check=True, capture_output=True, text=True).stdout
    return [line for line in out.splitlines() if os.path.isfile(os.path.join(root, line))]


def include_roots(files):
    """Public include prefixes: <folder>/[qt/|testing/]include/<prefix>/... -> the unit that holds them."""
    roots = {}
    for path in files:
        m = re.match(r"^(.*?)/include/([^/]+)/", path)
        if m and folder_of(path):
            roots[m.group(2)] = Unit.of_path(path)
    return roots


def resolve(include, including, files, roots):
    """The unit of a quoted include, or None when it is not one of ours."""
    candidate = os.path.normpath(os.path.join(os.path.dirname(including), include))
    if candidate in files:
        return Unit.of_path(candidate)
    first = include.split("/")[0]
    if "/" in include and first in roots:
        return roots[first]
    # A private header of the including layer: its src/ or tests/ folder (or a qt/ adapter's).
    folder = folder_of(including)
    if folder:
        for sub in ("src", "tests", "qt/src", "qt/tests", "tests/support", "testing/src"):
            candidate = os.path.normpath(os.path.join(folder, sub, include))
            if candidate in files:
                return Unit.of_path(candidate)
    owners = {}
    for f in files:
        if f.endswith("/" + include):
            unit = Unit.of_path(f)
            owners[(unit.folder, unit.qt)] = unit
    return owners.popitem()[1] if len(owners) == 1 else None


def check_includes(root, files, problems):
    fileset = set(files)
    roots = include_roots(files)
    for path in files:
        if not path.endswith(SOURCE_SUFFIXES) or folder_of(path) is None:
            continue
        user = Unit.of_path(path)
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as handle:
            for number, line in enumerate(handle, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                kind, name = m.groups()
                where = f"{path}:{number}: #include {kind}{name}{'>' if kind == '<' else kind}"
                if kind == "<":
                    if QT_INCLUDE.match(name) and not qt_allowed(user):
                        problems.append(f"{where}: {user.folder} is Qt-free but includes a Qt header")
                    continue
                used = resolve(name, path, fileset, roots)
                if used is None:
                    continue  # a system or third-party header
                reason = may_use(user, used)
                if reason:
                    problems.append(f"{where}: {reason}")


def cmake_commands(text):
    """(name, arguments, offset) of every command call, comments dropped, arguments split on blanks."""
    text = re.sub(r"#[^\n]*", lambda m: " " * len(m.group(0)), text)  # offsets stay those of the file
    for m in re.finditer(r"\b([A-Za-z_][A-Za-z0-9_]*)\s*\(", text):
        depth, i = 1, m.end()
        while i < len(text) and depth:
            depth += {"(": 1, ")": -1}.get(text[i], 0)
            i += 1
        yield m.group(1).lower(), text[m.end():i - 1].split(), m.start()


def link_statements(parsed, targets):
    """(where, user unit, owner, dependency) of every link: tolvan_add_layer DEPS and TEST_DEPS, and
    target_link_libraries. A target named through a variable (the test loops) is a test of its folder."""
    for path, folder, text, commands in parsed:
        for name, args, offset in commands:
            if name == "tolvan_add_layer":
                owner, section = args[0], "DEPS"
                links = []
                for arg in args[1:]:
                    if arg in ("DEPS", "TEST_DEPS"):
                        section = arg
                    else:
                        links.append((arg, section == "TEST_DEPS"))
            elif name == "target_link_libraries":
                owner, links = args[0], [(arg, False) for arg in args[1:]]
            else:
                continue
            # The _testing library tolvan_add_layer makes is test code of its folder, like its tests.
            test_owner = owner.startswith("$") or owner.endswith(("_testing", "_test_support"))
            base = targets.get(owner, Unit(folder, None, True) if test_owner else Unit(folder))
            line = text.count("\n", 0, offset) + 1
            for dep, test in links:
                user = Unit(base.folder, base.qt, base.test or test)
                yield f"{path}:{line}: {owner} links {dep}", user, owner, dep


def check_links(root, files, problems):
    cmake_files = [f for f in files if f.endswith("CMakeLists.txt") or f.endswith(".cmake")]
    targets = {}  # target -> unit
    parsed = []
    for path in cmake_files:
        folder = folder_of(path)
        if folder is None:
            continue
        with open(os.path.join(root, path), encoding="utf-8") as handle:
            text = handle.read()
        commands = list(cmake_commands(text))
        parsed.append((path, folder, text, commands))
        for name, args, _ in commands:
            if not args or args[0].startswith("$"):
                continue
            if name in ("add_library", "add_executable", "tolvan_add_layer"):
                target = args[0]
                at = Unit.of_path(path)
                targets[target] = Unit(folder, at.qt or target.endswith(("_qt", "_view")),
                                       at.test or target.endswith(("_testing", "_test_support")))
            elif name == "tolvan_add_fuzzer":
                targets["fuzz_" + args[0]] = Unit(folder)
            elif name == "tolvan_add_benchmark":
                targets["bench_" + args[0]] = Unit(folder)
    statements = list(link_statements(parsed, targets))
    graph = {}
    for _, _, owner, dep in statements:
        graph.setdefault(owner, set()).add(dep)

    def brought_in(target):
        """Every target of ours that linking `target` brings in, itself included."""
        seen, stack = set(), [target]
        while stack:
            t = stack.pop()
            if t in seen or t not in targets:
                continue
            seen.add(t)
            stack.extend(graph.get(t, ()))
        return seen

    for where, user, owner, dep in statements:
        if dep.startswith("Qt6::") or dep.startswith("Qt::"):
            if not qt_allowed(user):
                problems.append(f"{where}: {user.folder} is Qt-free but links Qt")
            continue
        if dep not in targets:
            continue  # a system library or keyword
        reason = may_use(user, targets[dep])
        if reason:
            problems.append(f"{where}: {reason}")
        elif targets[dep].folder in TOP and user.folder not in TOP:
            for other in sorted(brought_in(dep)):
                if targets[other].folder in TOP:
                    continue
                reason = may_use(user, targets[other])
                if reason:
                    problems.append(f"{where}, which brings in {other}: {reason}")


def check_design_order(root, problems):
    """When the design notes are at hand, their arrow chain must be the order above."""
    for candidate in (os.path.join(root, "..", "shared", "DESIGN.md"), "/work/shared/DESIGN.md"):
        if os.path.isfile(candidate):
            with open(candidate, encoding="utf-8") as handle:
                text = " ".join(handle.read().split())
            m = re.search(r"in this order: ((?:`[^`]+` → )+`[^`]+`)", text)
            if not m:
                return
            chain = re.findall(r"`([^`]+)`", m.group(1))[::-1]
            if chain != [name for name in RANKED if name in chain]:
                problems.append(f"{candidate}: the order {chain} differs from this script's")
            return


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    files = git_files(root)
    problems = []
    check_includes(root, files, problems)
    check_links(root, files, problems)
    check_design_order(root, problems)
    for problem in problems:
        print(problem)
    if problems:
        print(f"layers: {len(problems)} arrow(s) against the order")
        return 1
    print(f"layers: clean ({len(files)} files)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
