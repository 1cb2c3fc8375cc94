"""Zentor from Python: how much content one file shares with others.

Two functions run the same jobs as the ``zentor`` command line, on the same
engine, and give rows as objects:

``compare(source, targets, window=1000, quick_filter=0.0, jobs=0, segments=False, progress=None)``
    The source against each target: one :class:`Row` per target, with
    ``cc_quick``, the exact ``cc``, the shares ``src_shared`` and
    ``tgt_shared``, the shared-run statistics, the status and the message.

``all_pairs(paths, window=1000, min_shared=0.0, jobs=0, progress=None)``
    Every file against every other: one :class:`Pair` per pair of files that
    share at least one window, with ``a_in_b`` and ``b_in_a``.

``Index(path).query(source, quick_filter=0.0, jobs=0, segments=False, progress=None)``
    The source against a collection index written by ``zentor --build-index``:
    one :class:`Row` for each indexed file that may share a window with the
    source (and each that changed since it was indexed), the rows of a
    comparison with the whole collection for every file that shares; the
    files that share nothing are named, not read.

Sources and targets are paths (``str``, ``bytes`` paths are not accepted as
paths: ``bytes`` is content) or ``bytes``-like objects: ``bytes``,
``bytearray``, ``memoryview``, ``mmap`` and any C-contiguous buffer, which is
read in place, never copied. The work runs with the GIL released; Ctrl-C
stops it and raises ``KeyboardInterrupt`` once nothing of it runs any more.
``progress(done, total)`` is called on the caller's thread as the work goes
on; returning ``False`` stops the run, which then gives the rows done so
far.

Rows convert to dictionaries with ``row.to_dict()`` or ``dict(row)``; with
pandas installed (it is not needed otherwise)::

    pandas.DataFrame([row.to_dict() for row in zentor.compare("a.bin", "folder/")])
"""
from __future__ import annotations

import os
import stat

from . import _zentor

# The annotations are read by type checkers only: the package imports neither
# typing nor dataclasses, which would take longer than a small comparison.
TYPE_CHECKING = False
if TYPE_CHECKING:
    from typing import Any, Callable, Iterator, List, Optional, Sequence, Tuple, Union

    Source = Union[str, "os.PathLike[str]", bytes, bytearray, memoryview, Any]
    Progress = Callable[[int, int], Optional[bool]]

__all__ = ["compare", "all_pairs", "Index", "Matches", "Row", "Pair", "Pairs", "Run"]

DEFAULT_WINDOW = 1000
_INT32_MIN, _INT32_MAX = -(2**31), 2**31 - 1


class _Fields:
    """What runs, rows and pairs share: fields by name in a fixed order, set
    once (the objects are immutable), compared and hashed by value, and
    ``to_dict()`` and ``dict(row)``."""

    __slots__ = ()
    _defaults: dict = {}

    def __init__(self, *values: Any, **named: Any) -> None:
        names = self.__slots__
        if len(values) > len(names):
            raise TypeError(f"{type(self).__name__} takes at most {len(names)} fields")
        given = dict(zip(names, values))
        for name, value in named.items():
            if name not in names or name in given:
                raise TypeError(f"{type(self).__name__}: unexpected or repeated field {name!r}")
            given[name] = value
        for name in names:
            if name not in given:
                if name not in self._defaults:
                    raise TypeError(f"{type(self).__name__}: missing field {name!r}")
                default = self._defaults[name]
                given[name] = default() if callable(default) else default
            object.__setattr__(self, name, given[name])

    @classmethod
    def _make(cls, values: Any) -> Any:
        """An object from its values in field order, without checks."""
        item = object.__new__(cls)
        for name, value in zip(cls.__slots__, values):
            object.__setattr__(item, name, value)
        return item

    def _values(self) -> tuple:
        return tuple(getattr(self, name) for name in self.__slots__)

    def __setattr__(self, name: str, value: Any) -> None:
        raise AttributeError(f"cannot assign to field {name!r}")

    def __delattr__(self, name: str) -> None:
        raise AttributeError(f"cannot delete field {name!r}")

    def __eq__(self, other: object) -> bool:
        if type(other) is not type(self):
            return NotImplemented
        return self._values() == other._values()  # type: ignore[attr-defined]

    def __hash__(self) -> int:
        return hash(self._values())

    def __repr__(self) -> str:
        shown = ", ".join(f"{name}={getattr(self, name)!r}" for name in self.__slots__)
        return f"{type(self).__name__}({shown})"

    def __reduce__(self) -> tuple:
        return (type(self)._make, (self._values(),))

    def to_dict(self) -> dict:
        """The fields by name, in order (the shared runs as dicts)."""
        return dict(self)

    def __iter__(self) -> Iterator[Tuple[str, Any]]:
        for name in self.__slots__:
            value = getattr(self, name)
            if name == "runs":
                value = [run.to_dict() for run in value]
            yield name, value


class Run(_Fields):
    """One run of bytes that the source and a target share: where it starts
    in each and how long it is."""

    __slots__ = ("source", "target", "length")
    source: int
    target: int
    length: int


class Row(_Fields):
    """One target's row: every field of the report and of the JSON rows.

    A value that could not be computed is ``None``: ``length`` and
    ``cc_quick`` of a target that could not be read, ``cc`` when the exact
    pass did not run, the shares and the run statistics unless the exact
    pass ran to its end.

    Attributes:
        file: the target's name as listed (for a target given as bytes:
            ``"<bytes N>"``, N its place in the list from 0).
        length: the target's length in bytes.
        cc: the exact coefficient, the share of the source's windows that
            shared runs cover.
        src_shared: the share of the source's bytes inside windows of the
            window size that also occur in the target.
        tgt_shared: the same for the target's bytes.
        cc_quick: the quick estimate from window sums.
        time_ms: the time the target's comparison took.
        nseg, max_seg, min_seg, med_seg: count, longest, shortest and median
            length of the shared runs.
        message: the report's msg column (why a target has no full row).
        status: "compared", "filtered", "failed", "skipped" or "stopped".
        partial: the numbers are those reached when a stop cut the
            comparison short.
        reason: for a target that could not be opened, the system's reason.
        runs: with ``segments=True``, the shared runs by source offset.
    """

    __slots__ = ("file", "length", "cc", "src_shared", "tgt_shared", "cc_quick", "time_ms",
                 "nseg", "max_seg", "min_seg", "med_seg", "message", "status", "partial",
                 "reason", "runs")
    _defaults = {"reason": "", "runs": list}
    file: str
    length: Optional[int]
    cc: Optional[float]
    src_shared: Optional[float]
    tgt_shared: Optional[float]
    cc_quick: Optional[float]
    time_ms: int
    nseg: Optional[int]
    max_seg: Optional[int]
    min_seg: Optional[int]
    med_seg: Optional[float]
    message: str
    status: str
    partial: bool
    reason: str
    runs: List[Run]


class Pair(_Fields):
    """Two files that share at least one window.

    Attributes:
        file_a, file_b: the names as listed, a before b in the list.
        a_in_b: the share of a's bytes inside windows that b holds too.
        b_in_a: the same for b's bytes in a.
        len_a, len_b: the files' lengths.
    """

    __slots__ = ("file_a", "file_b", "a_in_b", "b_in_a", "len_a", "len_b")
    file_a: str
    file_b: str
    a_in_b: float
    b_in_a: float
    len_a: int
    len_b: int


class Pairs(list):
    """The pairs of :func:`all_pairs`, in the order of (file a, file b), with
    the files that could not be read in ``failed``: (name, message, the
    system's reason)."""

    failed: List[Tuple[str, str, str]]
    stopped: bool


class Matches(list):
    """The rows of :meth:`Index.query`, in the index's order, with what the
    index said of the other files: ``unshared`` (unchanged since indexed and
    sharing no window with the source), ``changed`` (compared files whose
    size, time or content differ from the index's record) and ``missing``
    (indexed files that are gone), all as names."""

    unshared: List[str]
    changed: List[str]
    missing: List[str]
    stopped: bool


def _is_path(value: Any) -> bool:
    return isinstance(value, (str, os.PathLike))


def _path_bytes(value: Any) -> bytes:
    path = os.fspath(value)
    if isinstance(path, bytes):
        raise TypeError("a path is a str or os.PathLike of str; bytes are compared as content")
    return os.fsencode(path)


def _window(value: int) -> int:
    if isinstance(value, bool) or not isinstance(value, int):
        raise TypeError("window must be an int")
    return max(_INT32_MIN, min(_INT32_MAX, value))


def _check_readable(path: Any) -> None:
    """Raises the system's error (FileNotFoundError, PermissionError, ...)
    for a source path that cannot be read as a file."""
    with open(path, "rb"):
        pass
    if not stat.S_ISREG(os.stat(path).st_mode):
        raise ValueError(f"Not a regular file: {os.fspath(path)}")


def _source(source: Source) -> Tuple[Any, bool]:
    """The source as the native part takes it, and whether it is a path (checked
    readable: the system's error is raised here)."""
    if not _is_path(source):
        return source, False
    _check_readable(source)
    return _path_bytes(source), True


def _sort_key(name: bytes) -> Tuple[bytes, bytes]:
    return (name.lower(), name)


def _list_folder(folder: Any) -> List[bytes]:
    """The regular files of a folder (links followed), as the command line
    lists them: ASCII letters without regard to case, then byte order."""
    names = []
    with os.scandir(_path_bytes(folder)) as entries:
        for entry in entries:
            try:
                if entry.is_file():
                    names.append(entry.name)
            except OSError:
                continue
    return sorted(names, key=_sort_key)


def _row(values: tuple) -> Row:
    (name, length, cc, src, tgt, quick, time_ms, nseg, max_seg, min_seg, med_seg, message,
     status, partial, reason, runs) = values
    return Row._make((os.fsdecode(name), length, cc, src, tgt, quick, time_ms, nseg, max_seg,
                      min_seg, med_seg, os.fsdecode(message), status, partial,
                      os.fsdecode(reason), [Run._make(run) for run in runs]))


def compare(source: Source, targets: Union[Source, Sequence[Source]], window: int = DEFAULT_WINDOW,
            quick_filter: float = 0.0, jobs: int = 0, segments: bool = False,
            progress: Optional[Progress] = None) -> List[Row]:
    """Compares the source with each target; one Row per target, in order.

    Args:
        source: a path, or bytes-like content (read in place, not copied).
        targets: a folder (its regular files, sorted as the command line
            sorts them, rows named relative to it), one file, one bytes-like
            object, or a sequence of paths and bytes-like objects.
        window: the window size n in bytes, 16 to 65535.
        quick_filter: 0 to 1; a target whose cc_quick is below it gets no
            exact pass (status "filtered").
        jobs: targets compared at once; 0 is one per core.
        segments: also give each row's shared runs (Row.runs).
        progress: called as progress(done, total) with targets done; return
            False to stop (the rows so far are returned).

    Raises:
        FileNotFoundError, PermissionError, IsADirectoryError: the source or
            the targets' folder cannot be read (the system's reason).
        ValueError: window or quick_filter out of range, or a source not
            longer than the window.
        KeyboardInterrupt: Ctrl-C; the run has stopped when it is raised.

    A target that cannot be compared does not end the run: its row has
    status "failed" and says why.
    """
    window = _window(window)
    source_arg, source_is_path = _source(source)
    directory = b""
    if _is_path(targets) and os.path.isdir(targets):
        directory = _path_bytes(targets)
        names = _list_folder(targets)
        objects: List[Any] = [os.path.join(directory, name) for name in names]
        kinds = [True] * len(names)
    else:
        items = [targets] if _is_path(targets) or not isinstance(targets, (list, tuple)) else targets
        kinds = [_is_path(item) for item in items]
        objects = [_path_bytes(item) if kind else item for item, kind in zip(items, kinds)]
        names = [obj if kind else b"<bytes %d>" % i
                 for i, (obj, kind) in enumerate(zip(objects, kinds))]
    rows, _stopped = _zentor.compare(source_arg, source_is_path, objects, kinds, names, directory,
                                     window, float(quick_filter), int(jobs), bool(segments),
                                     progress)
    return [_row(values) for values in rows]


def all_pairs(paths: Union[str, "os.PathLike[str]", Sequence[Union[str, "os.PathLike[str]"]]],
              window: int = DEFAULT_WINDOW, min_shared: float = 0.0, jobs: int = 0,
              progress: Optional[Progress] = None) -> Pairs:
    """Compares every file with every other; the pairs that share a window.

    Args:
        paths: a folder (its regular files, named relative to it) or a
            sequence of file paths.
        window: the window size n in bytes, 16 to 65535.
        min_shared: 0 to 1; pairs whose a_in_b and b_in_a are both below it
            are left out.
        jobs: files read or paired at once; 0 is one per core.
        progress: called as progress(done, total): each file counts twice,
            once read and indexed, once paired. Return False to stop.

    Gives a Pairs list (a list of Pair) whose ``failed`` names the files that
    could not be read, with the message and the system's reason; they take
    part in no pair and do not end the run.

    Raises:
        FileNotFoundError, PermissionError: the folder cannot be listed.
        ValueError: window or min_shared out of range, fewer than two files.
        KeyboardInterrupt: Ctrl-C; the run has stopped when it is raised.
    """
    window = _window(window)
    directory = b""
    if _is_path(paths) and os.path.isdir(paths):
        directory = _path_bytes(paths)
        names = _list_folder(paths)
    elif _is_path(paths):
        raise NotADirectoryError(f"Not a folder: {os.fspath(paths)}")
    else:
        names = [_path_bytes(path) for path in paths]
    if len(names) < 2:
        raise ValueError("At least two files are needed to compare every file with every other.")
    pairs, failures, stopped = _zentor.all_pairs(names, directory, window, float(min_shared),
                                                 int(jobs), progress)
    text = [os.fsdecode(name) for name in names]
    result = Pairs(Pair._make((text[a], text[b], a_in_b, b_in_a, len_a, len_b))
                   for a, b, a_in_b, b_in_a, len_a, len_b in pairs)
    result.failed = [(text[n], os.fsdecode(message), os.fsdecode(reason))
                     for n, message, reason in failures]
    result.stopped = stopped
    return result


class Index:
    """A collection index written by ``zentor --build-index``, opened read
    only through a memory map; its window is the index's.

    Raises:
        FileNotFoundError, PermissionError: the file cannot be read.
        ValueError: the file is no collection index, is of a later format
            or is damaged.
    """

    def __init__(self, path: Union[str, "os.PathLike[str]"]) -> None:
        _check_readable(path)
        self._native = _zentor.Index(_path_bytes(path))

    @property
    def window(self) -> int:
        """The window size n that the index was built for."""
        return self._native.window

    def __len__(self) -> int:
        return self._native.files

    def query(self, source: Source, quick_filter: float = 0.0, jobs: int = 0,
              segments: bool = False, progress: Optional[Progress] = None) -> Matches:
        """Compares the source with the indexed files that its anchors meet.

        Args:
            source: a path, or bytes-like content (read in place, not copied).
            quick_filter, jobs, segments, progress: as for :func:`compare`;
                the total of progress is the number of files compared.

        Gives a Matches list: a Row for each file compared (those that may
        share a window with the source, and those changed since indexed),
        equal to the row of :func:`compare` with the whole collection.

        Raises:
            FileNotFoundError, PermissionError: the source cannot be read.
            ValueError: quick_filter out of range, a source not longer than
                the window, or an index found damaged.
            KeyboardInterrupt: Ctrl-C; the run has stopped when it is raised.
        """
        source_arg, source_is_path = _source(source)
        rows, stopped, unshared, changed, missing = self._native.query(
            source_arg, source_is_path, float(quick_filter), int(jobs), bool(segments), progress)
        result = Matches(_row(values) for values in rows)
        result.unshared = [os.fsdecode(name) for name in unshared]
        result.changed = [os.fsdecode(name) for name in changed]
        result.missing = [os.fsdecode(name) for name in missing]
        result.stopped = stopped
        return result
