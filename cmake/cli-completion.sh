#!/usr/bin/env bash
# Writes the bash completion of beatdesk-cli from its own --help, so a command or an option added
# to the tool is completed without editing anything here.
#   cli-completion.sh CLI OUT
# A command line of the help reads "  NAME USAGE" (two spaces); a usage longer than the help's 80
# columns goes on in lines indented by four spaces (a description by six), which are joined to
# it first. In USAGE an option is "--name",
# followed by an upper-case placeholder when it takes a value. A value named FILE (or DIR) is
# completed with file names, a value written "a|b|c" with its choices; other values (numbers) are
# not completed. The words that are not options complete as the command's arguments are named:
# chart files for a command that takes a CHART, folders for one that takes only a DIR, any file
# otherwise. Names are completed by bash-completion's own helpers, so a name with spaces or
# quotes is one word.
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
      other_values+=" $word"
      choices+=" $word) COMPREPLY=(\$(compgen -W \"${next//|/ }\" -- \"\$cur\")); return ;;"
    fi
  done
  positional=""
  for ((i = 0; i < ${#words[@]}; i++)); do
    word=${words[i]}
    if [[ $word == --* ]]; then
      [[ ${words[i + 1]:-} =~ ^[A-Z][A-Z0-9_.]*$ || ${words[i + 1]:-} == *\|* ]] && ((i++)) || true
      continue
    fi
    [[ $word =~ ^[A-Z] ]] && positional+=" $word"
  done
  commands+=("$name")
  cases+="    $name)"$'\n'"      options=\"${options# }\"; file_values=\"${file_values# }\"; other_values=\"${other_values# }\"; positional=\"${positional# }\""$'\n'
  [ -z "$choices" ] || cases+="      case \$prev in$choices esac"$'\n'
  cases+="      ;;"$'\n'
done < <("$cli" --help | awk '
  /^    [^ ]/ && usage != "" { sub(/^ +/, ""); usage = usage " " $0; next }
  { if (usage != "") print usage; usage = "" }
  /^  [a-z0-9]/ { usage = $0; next }
  { print }
  END { if (usage != "") print usage }')

if [ ${#commands[@]} -eq 0 ]; then
  echo "cli-completion.sh: no commands in the help of $cli" >&2
  exit 1
fi

tmp=$(mktemp "$out.XXXXXX")
cat >"$tmp" <<SCRIPT
# bash completion for beatdesk-cli (written at build time from beatdesk-cli --help)

# File names through bash-completion's _filedir (names with spaces stay one word; a pattern or
# -d narrows them), or plain file names where bash-completion is not loaded.
_beatdesk_cli_files() {
  if declare -F _filedir >/dev/null; then
    _filedir "\$@"
  else
    local IFS=\$'\\n'
    compopt -o filenames 2>/dev/null
    COMPREPLY=(\$(compgen -f -- "\$cur"))
  fi
}

_beatdesk_cli() {
  local cur prev words cword
  if declare -F _init_completion >/dev/null; then
    _init_completion || return
  else
    cur=\${COMP_WORDS[COMP_CWORD]} prev=\${COMP_WORDS[COMP_CWORD - 1]} words=("\${COMP_WORDS[@]}") cword=\$COMP_CWORD
    COMPREPLY=()
  fi
  if [ "\$cword" -eq 1 ]; then
    COMPREPLY=(\$(compgen -W "${commands[*]} --help --version" -- "\$cur"))
    return
  fi
  local options="" file_values="" other_values="" positional=""
  case \${words[1]} in
$cases    *) return ;;
  esac
  case " \$other_values " in *" \$prev "*) return ;; esac
  case " \$file_values " in *" \$prev "*) _beatdesk_cli_files; return ;; esac
  if [[ \$cur == -* ]]; then
    COMPREPLY=(\$(compgen -W "\$options --help" -- "\$cur"))
    return
  fi
  # Which argument is being written: the words before it that are neither options nor their values.
  local i n=0
  for ((i = 2; i < cword; i++)); do
    [[ \${words[i]} == -* ]] && continue
    case " \$file_values \$other_values " in *" \${words[i - 1]} "*) continue ;; esac
    ((n++))
  done
  local names=(\$positional) name
  [ \${#names[@]} -gt 0 ] || { _beatdesk_cli_files; return; }
  name=\${names[n]:-\${names[\${#names[@]} - 1]}}
  case \$name in
    CHART) _beatdesk_cli_files '@(tvn|TVN|kmn|KMN)' ;;
    DIR | OUTDIR) _beatdesk_cli_files -d ;;
    *...) _beatdesk_cli_files ;;
    *.*) _beatdesk_cli_files "\${name##*.}" ;;
    *) _beatdesk_cli_files ;;
  esac
}
complete -F _beatdesk_cli beatdesk-cli
SCRIPT
chmod 644 "$tmp"
mv "$tmp" "$out"
