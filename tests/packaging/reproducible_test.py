"""The same commit builds the same bytes: a second clone of the tree under test, at another path and
built later, gives artefacts identical to this build's. Only what is compared is built there.

    reproducible_test.py PRESET SOURCE_DIR BUILD_DIR EPOCH TARGET ARTEFACT...

The clone holds the tree as it is, uncommitted changes included, and builds with the same
SOURCE_DATE_EPOCH; each artefact is named by its path in BUILD_DIR.
"""
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile

PRESET, SOURCE, BUILD, EPOCH, TARGET = sys.argv[1:6]
ARTEFACTS = sys.argv[6:]


def git(*arguments, **options):
    return subprocess.run(["git", "-C", SOURCE, *arguments], check=True, capture_output=True, **options).stdout


def second_clone(folder):
    clone = os.path.join(folder, "taviq-elsewhere")
    subprocess.run(["git", "clone", "--quiet", "--no-hardlinks", SOURCE, clone], check=True)
    changes = git("diff", "HEAD", "--binary")
    if changes:
        subprocess.run(["git", "-C", clone, "apply", "--binary", "-"], input=changes, check=True)
    for name in git("ls-files", "--others", "--exclude-standard", "-z").decode().split("\0"):
        if name:
            os.makedirs(os.path.dirname(os.path.join(clone, name)), exist_ok=True)
            shutil.copy2(os.path.join(SOURCE, name), os.path.join(clone, name))
    # The sources that ./dev setup fetches into the tree (Brotli's, for the Windows build).
    if os.path.isdir(os.path.join(SOURCE, "build", "deps")):
        shutil.copytree(os.path.join(SOURCE, "build", "deps"), os.path.join(clone, "build", "deps"), symlinks=True)
    return clone


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def main():
    with tempfile.TemporaryDirectory(prefix="taviq-second-build-") as folder:
        clone = second_clone(folder)
        env = dict(os.environ, SOURCE_DATE_EPOCH=EPOCH)
        for step in (["cmake", "--preset", PRESET, "-DTAVIQ_BUILD_TESTS=OFF"],
                     ["cmake", "--build", "--preset", PRESET, "--target", TARGET]):
            done = subprocess.run(step, cwd=clone, env=env, capture_output=True, text=True)
            if done.returncode != 0:
                print(done.stdout[-3000:], done.stderr[-3000:])
                return 1
        second_build = os.path.join(clone, os.path.relpath(BUILD, SOURCE))
        differ = 0
        for artefact in ARTEFACTS:
            other = os.path.join(second_build, os.path.relpath(artefact, BUILD))
            first, second = sha256(artefact), sha256(other)
            print(f"{first}  {os.path.relpath(artefact, BUILD)}")
            if first != second:
                differ += 1
                print(f"{second}  the same from the second clone")
    print(f"{len(ARTEFACTS) - differ} passed, {differ} failed")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
