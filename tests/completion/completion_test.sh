#!/usr/bin/env bash
# Bash completion for virdmake, virdinit, vird and a built document.
# Run as: bash --norc --noprofile completion_test.sh [COMPLETION_FILE]
#
# A table of command lines (cursor at the end) and the words offered, with
# the completion functions called as bash calls them; then a few lines
# typed into an interactive bash in tmux, where readline itself splits the
# words and puts the reply on the line.
set -u
here=$(cd "$(dirname "$0")" && pwd)
file=$(realpath "${1:-$here/../../package/completion/virdmake}")
passed=0 failed=0

work=$(mktemp -d)
# The tmux socket lives in $work, so it goes with it.
trap 'tmux -S "$work/tmux" kill-server 2>/dev/null; rm -rf "$work"' EXIT
mkdir "$work/files" "$work/files/sub"
touch "$work/files/notes.txt" "$work/files/logo.ans" "$work/files/my.ini"
# A builder that can make two targets, for the names after /TARGET=.
mkdir "$work/bin"
printf '%s\n' '#!/bin/sh' 'echo "linux-x86_64    carried inside /x/bin/virdmake"' \
  'echo "linux-armhf     /x/lib/vird/linux-armhf/vird"' >"$work/bin/virdmake"
chmod +x "$work/bin/virdmake"

verdict() { # NAME GOT WANT
  if [[ $2 == "$3" ]]; then
    ((passed++))
  else
    ((failed++))
    echo "FAIL: $1: got [$2], want [$3]"
  fi
}

sorted() { tr ' ' '\n' <<<"$1" | LC_ALL=C sort | paste -sd ' '; }

# COMP_WORDS as bash builds them with its default COMP_WORDBREAKS, where a
# run of "=" or ":" is a word of its own.
complete_line() {
  local line=$1 registered
  read -ra COMP_WORDS <<<"$(sed -E 's/([=:]+)/ \1 /g' <<<"$line")"
  [[ $line == *' ' ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) COMP_LINE=$line COMP_POINT=${#line}
  registered=$(complete -p "${COMP_WORDS[0]}") || return
  registered=${registered##*-F }
  COMPREPLY=()
  "${registered%% *}" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  sorted "${COMPREPLY[*]}"
}

table() {
  local line want
  while IFS='|' read -r line want; do
    verdict "'$line'" "$(complete_line "$line")" "$(sorted "$want")"
  done
}

# In a subshell, so that each run sources afresh; the counts come back in
# a file.
check_table() (
  passed=0 failed=0
  source "$file"
  complete -F _vird_document ./notes.exe
  cd "$work/files" || exit 1
  PATH=$work/bin:$PATH
  # virdmake: option words in either case and after "-", the value after
  # "=", file names for at most two words, host paths beside options.
  table <<EOF
virdmake /OV|/OVERWRITE /OVERASK
virdmake /ov|/OVERWRITE /OVERASK
virdmake -TI|-TITLE=
virdmake /-|/-OVERWRITE /-ENV
virdmake --|--OVERWRITE --ENV --help --version --target --targets
virdmake --tar|--target --targets
virdmake /TARGET=|linux-x86_64 linux-armhf
virdmake -target=LINUX-A|linux-armhf
virdmake notes.txt --target |linux-x86_64 linux-armhf
virdmake notes.txt --target linux-x|linux-x86_64
virdmake -h|-h
virdmake -H|-HELP
virdmake /DATE=|FILE TODAY NONE
virdmake -date=t|TODAY
virdmake no|notes.txt
virdmake |logo.ans my.ini notes.txt sub
virdmake /LOGO=lo|logo.ans
virdmake -logo=|logo.ans my.ini notes.txt sub
virdmake $work/files/no|$work/files/notes.txt
virdmake $work/files/no /OVERWRITE $work/files/lo|$work/files/logo.ans
virdmake notes.txt out.exe no|
virdmake notes.txt out.exe /OVERA|/OVERASK
virdmake - no|notes.txt
virdmake - out.exe no|
virdmake /TITLE Notes no|notes.txt
virdmake /TITLE Notes out.exe no|notes.txt
EOF
  # The viewer and the settings editor: their own option words, and the
  # settings file after /I; vird's file to show, up to its first one, and
  # none for a document.
  table <<EOF
vird /CO|/COLOR=
vird -ega|-EGA
vird /?|/? /?HEX
vird --v|--version
vird /Imy|/Imy.ini
vird -Isu|-Isub/
vird /WR|/WRAP /WRAP=WORDS
vird -wrap=|WORDS
vird /-RE|/-REGEX /-REMEMBER
vird no|notes.txt
vird |logo.ans my.ini notes.txt sub
vird /25 +9 no|notes.txt
vird $work/files/no|$work/files/notes.txt
vird $work/files/su|$work/files/sub
vird notes.txt no|
vird - no|
vird notes.txt /WRAP=|WORDS
./notes.exe no|
./notes.exe /MO|/MONO
./notes.exe /-M|/-MOUSE
virdinit /PO|/PORT=
virdinit /PT|/PTYPE=
virdinit /CP|
virdinit -h|-h
virdinit /Imy|/Imy.ini
EOF
  echo "$passed $failed" >"$work/counts"
)

# With bash-completion's own helpers loaded first, where it is installed.
with_bash_completion() (
  source /usr/share/bash-completion/bash_completion
  check_table
)

# Types LINE into the shell in tmux, presses Tab and compares the line and
# where the cursor stands (a trailing blank shows only there).
typed() { # SOCKET LINE WANT
  local socket=$1 line=$2 want="\$ $3" shown cursor i
  tmux -S "$socket" send-keys -t 0 C-u && tmux -S "$socket" send-keys -t 0 -l "$line" && tmux -S "$socket" send-keys -t 0 Tab
  # Polled for up to half a minute: a busy machine may be slow to answer.
  for ((i = 0; i < 300; i++)); do
    sleep 0.1
    shown=$(tmux -S "$socket" capture-pane -p -t 0 | grep -v '^$' | tail -n 1)
    cursor=$(tmux -S "$socket" display -p -t 0 '#{cursor_x}')
    [[ $shown == "${want% }" && $cursor == "${#want}" ]] && break
  done
  verdict "Tab after '$line'" "$shown|$cursor" "${want% }|${#want}"
}

# An interactive bash in tmux; SETUP runs in it before the lines are typed.
shell_session() { # SETUP
  local socket="$work/tmux" i
  tmux -S "$socket" kill-server 2>/dev/null
  env -i PATH="$PATH" HOME="$work" TERM=xterm INPUTRC=/dev/null BASH_COMPLETION_USER_DIR="$work/user" \
    tmux -S "$socket" new-session -d -x 100 -y 10 -c "$work/files" "bash --norc --noprofile -i"
  tmux -S "$socket" send-keys -t 0 -l "PS1='\$ '; $1; clear" && tmux -S "$socket" send-keys -t 0 Enter
  # Keys typed before the prompt would meet the terminal's own line editing.
  for ((i = 0; i < 300; i++)); do
    [[ $(tmux -S "$socket" capture-pane -p -t 0 | grep -v '^$') == '$' ]] && break
    sleep 0.1
  done
  typed "$socket" "vird /co" "vird /COLOR="
  typed "$socket" "vird no" "vird notes.txt "
  typed "$socket" "virdmake -ti" "virdmake -TITLE="
  typed "$socket" "virdmake /LOGO=lo" "virdmake /LOGO=logo.ans "
  typed "$socket" "virdmake /DATE=t" "virdmake /DATE=TODAY "
  typed "$socket" "virdmake su" "virdmake sub/"
  typed "$socket" "virdmake /ov" "virdmake /OVER"
  typed "$socket" "virdmake $work/files/no" "virdmake $work/files/notes.txt "
  typed "$socket" "virdinit /po" "virdinit /PORT="
  # Gone before the next session starts a server on the same socket.
  local pid
  pid=$(tmux -S "$socket" display -p '#{pid}')
  tmux -S "$socket" kill-server
  for ((i = 0; i < 300; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
}

counts() { read -r p f <"$work/counts" && ((passed += p, failed += f)); }

check_table && counts
if [[ -r /usr/share/bash-completion/bash_completion ]]; then
  with_bash_completion && counts
else
  echo "bash-completion is not installed: its helpers are not tried"
fi
if command -v tmux >/dev/null; then
  shell_session "source '$file'"
  if [[ -r /usr/share/bash-completion/bash_completion ]]; then
    # Loaded on demand by a command's name, as an installed file is.
    mkdir -p "$work/user/completions"
    for name in virdmake virdinit vird; do cp "$file" "$work/user/completions/$name"; done
    shell_session "source /usr/share/bash-completion/bash_completion"
  fi
else
  echo "tmux is not installed: no line is typed into a real shell"
fi
echo "$passed passed, $failed failed"
((failed == 0))
