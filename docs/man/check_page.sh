#!/bin/sh
# check_page.sh PAGE PROGRAM: the page renders with no warning from groff
# or man at 80 columns, and names every option word of PROGRAM's usage text.
page=$1
program=$2
have() { command -v "$1" >/dev/null 2>&1; }
if ! have groff && ! have man; then
  echo "neither groff nor man is installed"
  exit 77
fi
failed=0
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT

# Any line on standard error is a fault, whatever the exit code says.
check() {
  "$@" >/dev/null 2>"$errors" </dev/null
  if [ -s "$errors" ]; then
    echo "$* warned:"
    cat "$errors"
    failed=1
  fi
}
if have groff; then check groff -man -ww -z "$page"; fi
if have man; then check env MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$page"; fi

# The usage text, as --help prints it. The page's
# text is compared with its escapes undone: \- is -, \e is \.
words=$("$program" --help </dev/null 2>/dev/null | grep -o '/-\{0,1\}[A-Z?][A-Z0-9?&=]*' | sort -u)
if [ -z "$words" ]; then
  echo "$program printed no usage text"
  exit 1
fi
text=$(sed -e 's/\\f[BIRP]//g' -e 's/\\-/-/g' -e 's/\\e/\\/g' -e 's/\\[&%]//g' "$page")
for word in $words; do
  case $text in
    *"$word"*) ;;
    *) echo "$page does not name $word"; failed=1 ;;
  esac
done
exit $failed
