#!/bin/bash
# completion_test.sh BASH_COMPLETION COMPLETION LIMBRIG_RENDER
# Completes a table of command lines with the bash completion of limbrig-render and checks
# what it offers.
source "$1" || exit 1
source "$2" || exit 1
compopt() { :; }  # only a running completion can change its options
render=$3
failures=0

# complete LINE: the words offered for the last word of LINE (a line ending in a blank
# completes a new, empty word).
complete_line() {
  read -ra COMP_WORDS <<<"$1"
  [[ $1 == *' ' ]] && COMP_WORDS+=('')
  COMP_WORDS[0]=$render
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="$render ${1#* }"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _limbrig_render "$render" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort
}

# expect LINE OFFERED...: every OFFERED word is among the completions of LINE.
expect() {
  local line=$1 offered word
  shift
  offered=$(complete_line "$line")
  for word in "$@"; do
    if ! grep -qxF -- "$word" <<<"$offered"; then
      echo "completing '$line' does not offer '$word'; it offers:" $offered
      failures=$((failures + 1))
    fi
  done
}

# expect_only LINE OFFERED: OFFERED is the one completion of LINE.
expect_only() {
  local offered
  offered=$(complete_line "$1")
  if [[ $offered != "$2" ]]; then
    echo "completing '$1' offers '$offered' instead of '$2' alone"
    failures=$((failures + 1))
  fi
}

cd "$(mktemp -d)" || exit 1
trap 'rm -rf "$PWD"' EXIT
mkdir -p game/Images out
touch out/old.png out/notes.txt renders.txt pip.exp

expect 'limbrig-render --' --female --male --breeds --species --age --pose --adjust --hide --trim --scale \
  --format --strict --sheet --columns --animate --frame-ms --explain --json --joints --batch \
  --list --sample-game --help --version
expect_only 'limbrig-render --sam' --sample-game
expect_only 'limbrig-render --species g' grendel
expect 'limbrig-render --age ' baby child adolescent adult senior 6
expect_only 'limbrig-render --hide left-a' left-arm
expect_only 'limbrig-render --pose he' head=
expect_only 'limbrig-render --trim right-s' right-shoulder=
expect_only 'limbrig-render --gam' ''
expect_only 'limbrig-render ga' game
expect_only 'limbrig-render --female ga' game
expect_only 'limbrig-render --pose head=5 game 2 out/' out/old.png
expect_only 'limbrig-render --batch ren' renders.txt
expect_only 'limbrig-render game pi' pip.exp
expect_only 'limbrig-render --breeds he' head=
expect_only 'limbrig-render --breeds head=1,a' head=1,arms=
expect_only 'limbrig-render --breeds head=1 --age adult game pi' pip.exp
expect 'limbrig-render --sheet ' poses heads ages breeds
expect_only 'limbrig-render --format g' gif
expect_only 'limbrig-render --scale 4 --animate heads game 2 out/' out/old.png

exit $((failures > 0))
