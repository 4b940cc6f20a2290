"""Builds the package velkor: its extension module comes from the project's CMake build (target velkor_python),
linked with the static libvelkor, so that the module stands alone and its build rules live in one place."""

import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCE_ROOT = Path(__file__).resolve().parent.parent


def project_version() -> str:
    """The version of project() in the top CMakeLists.txt, the one source of the version."""
    project = SOURCE_ROOT / "CMakeLists.txt"
    if not project.is_file():
        raise RuntimeError(f"no {project}: the package builds in velkor's source tree, from its folder python/, "
                           "as a wheel (python -m build --no-isolation --wheel python) or by pip install ./python")
    found = re.search(r"project\(velkor VERSION (\S+)", project.read_text())
    if found is None:
        raise RuntimeError("no project(velkor VERSION ...) in CMakeLists.txt")
    return found.group(1)


def project_author() -> tuple[str, str]:
    """The author's name and address from src/shared/credits/authorship.hpp, where both programs take them."""
    credits = (SOURCE_ROOT / "src" / "shared" / "credits" / "authorship.hpp").read_text()
    fields = dict(re.findall(r'author_(name|email) = "([^"]+)"', credits))
    if set(fields) != {"name", "email"}:
        raise RuntimeError("no author_name and author_email in src/shared/credits/authorship.hpp")
    return fields["name"], fields["email"]


class CMakeBuild(build_ext):
    def build_extension(self, ext: Extension) -> None:
        build = Path(self.build_temp).resolve() / "cmake"
        configure = ["cmake", "-S", str(SOURCE_ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                     "-DBUILD_SHARED_LIBS=OFF", "-DBUILD_TESTING=OFF", "-DVELKOR_PYTHON=ON",
                     f"-DPython3_EXECUTABLE={sys.executable}"]
        subprocess.run(configure, check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "4")
        subprocess.run(["cmake", "--build", str(build), "--target", "velkor_python", "--parallel", jobs],
                       check=True)
        built = build / "python" / "velkor" / Path(self.get_ext_filename(ext.name)).name
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


author, author_email = project_author()
setup(
    version=project_version(),
    author=author,
    author_email=author_email,
    packages=["velkor"],
    package_data={"velkor": ["py.typed", "*.pyi"]},
    ext_modules=[Extension("velkor._velkor", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
)
