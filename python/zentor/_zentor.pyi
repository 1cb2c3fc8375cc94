# Types of the native part of the zentor package (python/module.cpp).
from typing import Any, Callable, List, Optional, Sequence, Tuple

RowTuple = Tuple[bytes, Optional[int], Optional[float], Optional[float], Optional[float],
                 Optional[float], int, Optional[int], Optional[int], Optional[int],
                 Optional[float], bytes, str, bool, bytes, List[Tuple[int, int, int]]]
PairTuple = Tuple[int, int, float, float, int, int]

def compare(source: Any, source_is_path: bool, targets: List[Any], target_is_path: Sequence[bool],
            names: Sequence[bytes], directory: bytes, window: int, quick_filter: float, jobs: int,
            segments: bool,
            progress: Optional[Callable[[int, int], Optional[bool]]]) -> Tuple[List[RowTuple], bool]: ...

def all_pairs(files: Sequence[bytes], directory: bytes, window: int, min_shared: float, jobs: int,
              progress: Optional[Callable[[int, int], Optional[bool]]]
              ) -> Tuple[List[PairTuple], List[Tuple[int, bytes, bytes]], bool]: ...

class Index:
    window: int
    files: int
    def __init__(self, path: bytes) -> None: ...
    def query(self, source: Any, source_is_path: bool, quick_filter: float, jobs: int,
              segments: bool, progress: Optional[Callable[[int, int], Optional[bool]]]
              ) -> Tuple[List[RowTuple], bool, List[bytes], List[bytes], List[bytes]]: ...
