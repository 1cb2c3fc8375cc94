# Sourced by the shell tests: text SEED LENGTH writes LENGTH text-like bytes
# from a fixed seed (lower-case letters, blanks, line ends), the same for the
# same seed.
text() {
  awk -v seed="$1" -v n="$2" 'BEGIN {
    srand(seed)
    for (i = 0; i < n; i++) {
      r = int(rand() * 32)
      printf "%c", r < 26 ? 97 + r : (r < 31 ? 32 : 10)
    }
  }'
}
