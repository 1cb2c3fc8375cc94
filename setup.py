"""Builds and installs the zentor Python module: `pip install .`.

The native part is built by the project's CMake build (ZENTOR_PYTHON=ON, the
tests left out) for the Python that runs pip; nothing is fetched from a
package index. With Debian's packages (scripts/setup.sh):
    /usr/bin/python3 -m pip install --no-build-isolation --no-index .
(add --break-system-packages for a system-wide install, or use --user,
--target DIR or a virtual environment).
"""
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = Path(__file__).resolve().parent


def project_version():
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    return re.search(r"project\(Zentor VERSION ([0-9.]+)", text).group(1)


class CMakeExtension(Extension):
    def __init__(self, name):
        super().__init__(name, sources=[])


class CMakeBuild(build_ext):
    """Configures the project with the module on and builds the module alone."""

    def build_extension(self, ext):
        build = Path(self.build_temp).resolve() / "cmake"
        configure = ["cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                     "-DZENTOR_PYTHON=ON", "-DZENTOR_TESTS=OFF",
                     f"-DPython_EXECUTABLE={sys.executable}"]
        if shutil.which("ninja"):
            configure += ["-G", "Ninja"]
        subprocess.check_call(configure)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", str(os.cpu_count() or 1))
        subprocess.check_call(["cmake", "--build", str(build), "--target", "_zentor", "-j", jobs])
        built = next((build / "python" / "zentor").glob("_zentor*.so"))
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


setup(
    name="zentor",
    version=project_version(),
    description="How much content one file shares with others",
    packages=["zentor"],
    package_dir={"": "python"},
    package_data={"zentor": ["py.typed", "_zentor.pyi"]},
    ext_modules=[CMakeExtension("zentor._zentor")],
    cmdclass={"build_ext": CMakeBuild},
    python_requires=">=3.9",
    zip_safe=False,
)
