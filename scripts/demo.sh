#!/usr/bin/env bash
# Builds the command-line program and runs it on a small demo job: a source of
# about 200 KB of text and a folder of files that share more or less of it.
# Extra arguments go to zentor, for example: bash scripts/demo.sh --window 64
set -euo pipefail
cd "$(dirname "$0")/.."

# Only what the command line needs: a compiler, CMake and Ninja (the tests'
# packages come with scripts/test.sh), and a build of the program alone.
bash scripts/setup.sh --cli
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENTOR_TESTS=OFF >/dev/null
cmake --build build --target zentor

demo=$(mktemp -d "${TMPDIR:-/tmp}/zentor-demo.XXXXXX")

# text SEED SIZE: SIZE bytes of made-up words in lines, the same for the same seed.
text() {
  awk -v seed="$1" -v size="$2" 'BEGIN {
    srand(seed)
    written = 0
    column = 0
    while (written < size) {
      n = 1 + int(rand() * 9)
      word = ""
      for (i = 0; i < n; i++) word = word sprintf("%c", 97 + int(rand() * 26))
      if (column + n > 70) { word = "\n" word; column = n } else { word = " " word; column += n + 1 }
      if (written + length(word) > size) word = substr(word, 1, size - written)
      printf "%s", word
      written += length(word)
    }
  }'
}

# bytes FILE OFFSET COUNT: COUNT bytes of FILE from OFFSET on.
bytes() { dd if="$1" bs=1 skip="$2" count="$3" status=none; }

source_file="$demo/source.txt"
jobs="$demo/folder"
mkdir -p "$jobs/older"
text 1 200000 >"$source_file"
cp "$source_file" "$jobs/identical_copy.txt"
{ bytes "$source_file" 0 90000; text 2 20000; bytes "$source_file" 110000 90000; } \
  >"$jobs/changed_middle.txt"
{ text 3 30000; bytes "$source_file" 20000 5000; text 4 30000; bytes "$source_file" 120000 6000
  text 5 20000; bytes "$source_file" 180000 3000; } >"$jobs/shared_stretches.txt"
text 6 150000 >"$jobs/unrelated.txt"
printf 'too small\n' >"$jobs/tiny.txt"
bytes "$source_file" 0 100000 >"$jobs/older/first_half.txt"

echo "Demo job in $demo"
command=(build/bin/zentor --subfolders "$@" "$source_file" "$jobs")
echo "+ ${command[*]}"
"${command[@]}"
