#!/usr/bin/env bash
# The bash completion of beatdesk-cli against the tool's own help: it is valid bash, offers every
# command the help lists, and for each command the options of its usage line.
#   completion-test.sh CLI COMPLETION
set -uo pipefail
cli=$1
completion=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

bash -n "$completion" || fail "$completion is not valid bash"
# shellcheck disable=SC1090
source "$completion"

# The words the completion offers for the line "beatdesk-cli WORD1 WORD2 ... CUR".
complete_line() {
  COMP_WORDS=(beatdesk-cli "$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _beatdesk_cli
  printf '%s\n' "${COMPREPLY[@]}"
}
# Whether WORD is among the words offered for the line "beatdesk-cli ARGS...". (The offers are
# taken whole before grep looks at them: grep -q in a pipe would cut the writer short.)
offers() {
  local word=$1 out
  shift
  out=$(complete_line "$@")
  grep -qx -- "$word" <<<"$out"
}

# A usage line longer than the help's width goes on in lines indented by four spaces.
commands=()
while IFS= read -r line; do
  if [[ $line =~ ^\ \ \ \ ([^ ].*)$ && ${#commands[@]} -gt 0 ]]; then
    commands[-1]+=" ${BASH_REMATCH[1]}"
    continue
  fi
  [[ $line =~ ^\ \ ([a-z0-9][a-z0-9-]*)\ (.*)$ ]] && commands+=("${BASH_REMATCH[1]}|${BASH_REMATCH[2]}")
done < <("$cli" --help | grep -v '^      ')
[ ${#commands[@]} -ge 5 ] || fail "only ${#commands[@]} commands found in the help"

offered=$(complete_line "")
for entry in "${commands[@]}"; do
  name=${entry%%|*}
  usage=${entry#*|}
  grep -qx -- "$name" <<<"$offered" || fail "command $name is not offered"
  # every option of the usage line, after the command
  for option in $(grep -o -- '--[a-z][a-z-]*' <<<"$usage"); do
    offers "$option" "$name" "--" || fail "$name: option $option is not offered"
  done
  # an option whose value is one of a few ("--level 0|1|2") offers exactly those
  while read -r option values; do
    [ -n "$option" ] || continue
    got=$(complete_line "$name" x "$option" "" | sort | tr '\n' ' ')
    want=$(tr '|' '\n' <<<"$values" | sort | tr '\n' ' ')
    [ "$got" = "$want" ] || fail "$name $option offers '$got', not '$want'"
  done < <(grep -oE -- '--[a-z][a-z-]* [A-Za-z0-9_-]+(\|[A-Za-z0-9_-]+)+' <<<"$usage")
done
# a prefix narrows the commands
narrowed=$(complete_line "re")
for word in $narrowed; do [[ $word == re* ]] || fail "'re' offers $word"; done
# a numeric value gets no file names; a FILE value and a positional argument do
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
touch "$tmp/chart.tvn"
[ -z "$(complete_line graph x.tvn out.png --width "")" ] || fail "--width offers words"
# an option whose value was wrapped onto the next help line is still known to take one
[ -z "$(complete_line render x.tvn out.wav --max-minutes "")" ] || fail "--max-minutes offers words"
offers "$tmp/chart.tvn" check x.tvn --rate "$tmp/ch" || fail "--rate FILE offers no file"
offers "$tmp/chart.tvn" info "$tmp/ch" || fail "a positional argument offers no file"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "completion offers ${#commands[@]} commands and their options"
