# Completion of zentor's command line in bash: options after a dash, file
# names after the options that take a file, nothing to offer after those
# that take a number or a pattern, and file or folder names for the operands.
_zentor() {
  local cur prev
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD-1]}
  local options="--filter --subfolders --window --quick-filter --output --no-report --open
    --targets-from --null --jobs --segments --json --html --all-pairs --against --min-shared --quiet
    --build-index --update-index --index --list-unshared --manual --help --version -f -r -w -o -0 -j -q -h -V"
  case $prev in
    -o|--output|--segments|--html|--targets-from|--against|--build-index|--update-index|--index)
      COMPREPLY=($(compgen -f -- "$cur"))
      compopt -o filenames 2>/dev/null
      return
      ;;
    -f|--filter|-w|--window|--quick-filter|-j|--jobs|--min-shared)
      COMPREPLY=()
      return
      ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    return
  fi
  COMPREPLY=($(compgen -f -- "$cur"))
  compopt -o filenames 2>/dev/null
}
complete -F _zentor zentor
