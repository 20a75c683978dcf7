#!/usr/bin/env bash
# Writes the bash completion of beatdesk-cli from its own --help, so a command or an option added
# to the tool is completed without editing anything here.
#   cli-completion.sh CLI OUT
# A command line of the help reads "  NAME USAGE" (two spaces); in USAGE an option is "--name",
# followed by an upper-case placeholder when it takes a value. A value named FILE (or DIR) is
# completed with file names, a value written "a|b|c" with its choices; other values (numbers) are
# not completed.
set -euo pipefail
cli=$1
out=$2

commands=()
cases=""
while IFS= read -r line; do
  [[ $line =~ ^\ \ ([a-z0-9][a-z0-9-]*)\ (.*)$ ]] || continue
  name=${BASH_REMATCH[1]}
  read -r -a words <<<"${BASH_REMATCH[2]//[\[\]]/ }"
  options="" file_values="" other_values="" choices=""
  for ((i = 0; i < ${#words[@]}; i++)); do
    word=${words[i]}
    [[ $word == --* ]] || continue
    options+=" $word"
    next=${words[i + 1]:-}
    if [[ $next =~ ^[A-Z][A-Z0-9_.]*$ ]]; then
      if [[ $next == *FILE* || $next == *DIR* || $next == *.* ]]; then file_values+=" $word"; else other_values+=" $word"; fi
    elif [[ $next =~ ^[A-Za-z0-9_-]+(\|[A-Za-z0-9_-]+)+$ ]]; then
      choices+=" $word) COMPREPLY=(\$(compgen -W \"${next//|/ }\" -- \"\$cur\")); return ;;"
    fi
  done
  commands+=("$name")
  cases+="    $name)"$'\n'"      options=\"${options# }\"; file_values=\"${file_values# }\"; other_values=\"${other_values# }\""$'\n'
  [ -z "$choices" ] || cases+="      case \$prev in$choices esac"$'\n'
  cases+="      ;;"$'\n'
done < <("$cli" --help)

if [ ${#commands[@]} -eq 0 ]; then
  echo "cli-completion.sh: no commands in the help of $cli" >&2
  exit 1
fi

tmp=$(mktemp "$out.XXXXXX")
cat >"$tmp" <<SCRIPT
# bash completion for beatdesk-cli (written at build time from beatdesk-cli --help)

_beatdesk_cli() {
  local cur=\${COMP_WORDS[COMP_CWORD]}
  local prev=\${COMP_WORDS[COMP_CWORD - 1]}
  COMPREPLY=()
  if [ "\$COMP_CWORD" -eq 1 ]; then
    COMPREPLY=(\$(compgen -W "${commands[*]} --help --version" -- "\$cur"))
    return
  fi
  local options="" file_values="" other_values=""
  case \${COMP_WORDS[1]} in
$cases    *) return ;;
  esac
  case " \$other_values " in *" \$prev "*) return ;; esac
  case " \$file_values " in *" \$prev "*) COMPREPLY=(\$(compgen -f -- "\$cur")); return ;; esac
  if [[ \$cur == -* ]]; then
    COMPREPLY=(\$(compgen -W "\$options --help" -- "\$cur"))
    return
  fi
  COMPREPLY=(\$(compgen -f -- "\$cur"))
}
complete -o filenames -o bashdefault -F _beatdesk_cli beatdesk-cli
SCRIPT
chmod 644 "$tmp"
mv "$tmp" "$out"
