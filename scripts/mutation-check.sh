#!/usr/bin/env bash
# A small mutation check: applies one-line faults of the kind that slipped through the
# tests before, one at a time, to a copy of the tree; builds the core and its unit tests
# (and the Qt engine's parts and scripts when Qt is there); runs every test labelled
# "unit" (the C++ unit tests and the page's scripts in node); and reports for each fault
# which tests caught it, or that it survived. Not part of CI: run it by hand after
# changing tests or the code the faults are in.
#
# usage: scripts/mutation-check.sh [work folder]   (default: a new temporary folder)
# Exit status: 0 when every fault was caught, 1 when one survived or could not be applied.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$(mktemp -d /tmp/kestro-mutation.XXXXXX)}
src=$work/src
build=$work/build
jobs=${KESTRO_MUTATION_JOBS:-$(nproc)}

# The faults: file, the text replaced (its first occurrence), the replacement (<nothing>
# for none), and what the fault does to a user. Separated by tabs.
faults=$(cat <<'EOF'
platform/text/TextUnescape.cpp	sequence.ReadBack == TLetterCase::Either ? folded : letters	folded	a backslash and capital T in a long text decodes to a tab
platform/text/EscapeTable.h	{u'\r', u"\\r", TLetterCase::Either}	{u'\r', u"\\r", TLetterCase::Exact}	"\R" from the page is kept instead of decoded to CR
component/PageMessages.cpp	handler(*this, fContent)	handler(*this, std::move(fContent))	the content handler takes the stored content away
component/MessageFields.cpp	if (field == u"middle") return Kestro::mbMiddle;	if (field == u"middle") return Kestro::mbRight;	the middle button is reported as the right one
component/MessageFields.cpp	if (magnitude > Limit) return 0;	<nothing>	a number beyond 32 bits wraps instead of giving 0
component/MessageFields.cpp	index - 1 + count >	index + count >	a range that ends at the text's end is refused
platform/browser/EdgeBrowser.cpp	if (auto handler = fOnExecuteScript) handler(*this, result, resultAsJson);	(void)result; (void)resultAsJson;	script completions never reach the completion event
platform/files/FileWrite.cpp	name.append(leaf, 0, 200)	name.append(leaf)	saving a file with a name of 250 characters fails
platform/files/FileWrite.cpp	if (errno == EINTR) continue;	<nothing>	a write interrupted by a signal fails the save
platform/files/FileWrite.cpp	if (written == 0) context.Fail(ENOSPC, "the device took no more bytes");	<nothing>	a device that takes no bytes makes the save loop
platform/files/FileWrite.cpp	&& errno != EINVAL && errno != ENOTSUP	&& errno != ENOTSUP	every save fails where folders cannot be flushed
platform/files/FileServices.cpp	if (errno == EINTR) continue;	<nothing>	a read interrupted by a signal fails the open
platform/qt/ScriptRunner.cpp	pair.size() != 2 || 	<nothing>	an outcome of the wrong shape is read out of range
platform/qt/ScriptRunner.cpp	value.isNull() ? QVariant() : value.toVariant()	value.toVariant()	a null script result reads as a value
platform/qt/PageLifecycle.cpp	if (fState != TState::Showing && fState != TState::Failed) break;	if (fState != TState::Showing) break;	a page that failed and is loaded again from outside is never restored
platform/qt/ScriptQueue.cpp	if (pending.Document != 0) pending.Document = nextDocument();	<nothing>	a text handed over while the page was lost counts as an older document, and its edits are dropped
platform/qt/ChangeDelivery.cpp	fLife->Later([this] { fDeliveredThisTurn = false; });	<nothing>	after the first edit every later one waits a turn
platform/qt/scripts/script-runner.js	try { result = (0, eval)(script); }	try { result = eval(script); }	a script's variables and functions no longer outlive it
platform/qt/scripts/host-messaging.js	if (rareControls.test(marked)) marked = marked.replace(rareControls, markOf);	<nothing>	long texts with rare control characters take Qt's slow JSON path again
page/src/callbacks.js	if (buttons & 4) return 'middle';	if (buttons & 4) return 'right';	a move with the middle button held reports the right one
page/src/messages.js	else setTimeout(taken, 0);	else {}	without acknowledgement only the first text is ever posted
page/src/messages.js	answer.then(taken, taken)	answer.then(taken)	a message the host failed to take stops all later texts
page/src/escape.js	'&': '\\u0026',	<nothing>	an ampersand travels unescaped
component/PageMessages.cpp	if (!held || *held == fContent) return;	if (!held) return;	an application's own edit raises a content event
component/PageMessages.cpp	*edit < fEdits.LastEdit() || 	<nothing>	a save-point report from before an application's edit undoes its state
component/EditTracking.h	fHeld = THeld{std::move(text), fNotedVersion};	fHeld.reset();	the user's keys typed during an application's edit never reach Content
component/TextPositions.cpp	return !(rangeEnd && lineEnd);	return false;	an edit next to a high surrogate is moved by the editor, and Content no longer matches
page/src/edits.js	if (entry.own) continue;	<nothing>	an application's edit is moved along its own earlier edits
page/src/actions.js	if (kestroHostKeys.length > 0 && kestroIsHostKey(event)) event.stopImmediatePropagation();	<nothing>	host keys reach the editor
EOF
)

echo "Copying the tree to $src"
rm -rf "$src"
mkdir -p "$src" "$build"
(cd "$root" && git ls-files -co --exclude-standard -z | grep -zv '^build' | xargs -0 tar -cf - 2>/dev/null) | tar -xf - -C "$src"

cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DKESTRO_BUILD_PAGE=OFF -DKESTRO_BUILD_BENCHMARKS=OFF -DKESTRO_BUILD_FUZZERS=OFF \
  -DKESTRO_SANITIZED_TESTS=OFF -DKESTRO_WERROR=OFF > "$work/configure.log"
targets=(script_steps script_encode_blocks)
for dir in "$src"/tests/unit/*/; do targets+=("unit_$(basename "$dir")"); done
for optional in engine_parts engine_scripts options_cases; do
  if grep -q "$optional" "$build/build.ninja"; then targets+=("$optional"); fi
done

build_and_test() {  # gives the names of the failing tests on stdout; status 2 when the build fails
  cmake --build "$build" -j "$jobs" --target "${targets[@]}" > "$work/build.log" 2>&1 || return 2
  if ctest --test-dir "$build" -L unit -j "$jobs" --timeout 120 > "$work/test.log" 2>&1; then return 0; fi
  sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\) .*/\1/p' "$work/test.log"
  return 1
}

echo "Building and testing the unchanged copy"
if ! build_and_test > "$work/failing.txt"; then
  echo "The unchanged copy does not pass its unit tests:"; cat "$work/failing.txt" "$work/build.log" | tail -30
  exit 2
fi

survived=0
results=()
while IFS=$'\t' read -r file old new what; do
  [[ -z $file ]] && continue
  [[ $new == "<nothing>" ]] && new=
  path=$src/$file
  original=$(cat "$path"; printf x)
  original=${original%x}
  changed=${original/"$old"/"$new"}
  if [[ $changed == "$original" ]]; then
    results+=("NOT APPLIED	$file	$what")
    survived=1
    continue
  fi
  printf '%s' "$changed" > "$path"
  echo "Fault: $file: $what"
  status=0
  failing=$(build_and_test) || status=$?
  printf '%s' "$original" > "$path"
  case $status in
    0) results+=("SURVIVED	$file	$what"); survived=1 ;;
    1) results+=("caught by $(echo "$failing" | wc -l): $(echo "$failing" | head -1 | cut -c1-60)	$file	$what") ;;
    *) results+=("BUILD FAILED	$file	$what"); survived=1 ;;
  esac
done <<< "$faults"

# The unchanged copy again, so that the work folder is left as it was found.
build_and_test > /dev/null || true

echo
printf '%s\n' "result	file	fault" "${results[@]}" | column -t -s $'\t'
exit $survived
