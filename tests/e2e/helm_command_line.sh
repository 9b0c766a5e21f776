#!/bin/bash
# The real helm's command line, before any window: --help and --version answer on stdout with exit
# code 0; an unknown option, or --instance with its name as the next argument, gives the usage on
# stderr and exit code 2; an instance whose folder cannot be made (a file of that name in the way)
# ends with exit code 2 instead of using the default instance's settings. No display is needed and
# no setting is written.  $1 = the build folder.
E2E_TOOLS=timeout
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"
own_home
mkdir -p "$DATA"
printf 'a file in the way\n' > "$DATA/studio"

# name | arguments | exit code | stream the answer is on | a line it holds
while IFS='|' read -r name arguments code stream line; do
    # shellcheck disable=SC2086   # the arguments are words
    env -u DISPLAY timeout 10 "$HELM" $arguments >"$WORK/stdout" 2>"$WORK/stderr"; rc=$?
    [ "$rc" = "$code" ] || fail "$name: exit code $rc, not $code"
    grep -qF -- "$line" "$WORK/$stream" || fail "$name: '$line' not on $stream"
    other=stdout; [ "$stream" = stdout ] && other=stderr
    if [ "$stream" = stdout ]; then [ -s "$WORK/stderr" ] && fail "$name: something on stderr"; fi
    [ "$stream" = stderr ] && [ -s "$WORK/stdout" ] && fail "$name: something on stdout"
    grep -qE 'AddressSanitizer|LeakSanitizer|runtime error' "$WORK/$other" "$WORK/$stream" && fail "$name: sanitizer report"
    echo "$name: exit code $rc"
done <<'CASES'
help|--help|0|stdout|usage: helm [--instance=NAME]
version|--version|0|stdout|helm 8.4.00
unknown option|--fullscreen|2|stderr|helm: unknown argument '--fullscreen'
usage after an unknown option|--fullscreen|2|stderr|usage: helm [--instance=NAME]
instance and its name apart|--instance studio|2|stderr|helm: --instance takes its name after '=': --instance=NAME
a word|demo|2|stderr|usage: helm [--instance=NAME]
refused instance name|--instance=../x|2|stderr|helm: an instance name may hold only
CASES

# The folder of an instance cannot be made: a display is needed to get that far.
# (60 s: under a sanitizer on a busy machine the leak check at exit alone can take ten seconds.)
need Xvfb
start_display 181 640x480x24 -br
env timeout 60 "$HELM" --instance=studio >"$WORK/stdout" 2>"$WORK/stderr"; rc=$?
[ "$rc" = 2 ] || fail "an instance folder in the way gave exit code $rc"
grep -q "helm: cannot make the folder of instance studio" "$WORK/stderr" || fail "no word about the instance folder"
[ "$(cat "$DATA/studio")" = "a file in the way" ] || fail "the file in the way changed"
[ -e "$DATA/Helm.ini" ] && fail "the default instance's settings were written"
echo "instance folder in the way: exit code $rc"
echo "PASS"
