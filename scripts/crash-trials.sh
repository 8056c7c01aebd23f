#!/usr/bin/env bash
# Kills the program's save paths with SIGKILL at random moments and checks
# what each kill left after the start-up's recovery: every table file sound,
# each employee's month of a payroll save old or new whole (with the mark it
# puts on a saved month, marks; an employee's record with its history row and
# that mark, employee), every table of a
# backup old or new, a restore (of a company, or of the whole folder while
# another copy of the program starts up) all old or all new with every
# message about it true (the start-ups' and the restore's own success, which
# counts every table), a new company whole or absent, a company
# taken over whole or absent (every table as before or every one as after),
# the twelve tables of a 1908M run all old or all new (never half-done), a
# company carried over from last year (lastyear) whole or absent, as the
# take-over, a company switch's new tables each whole or absent, no temporary
# table or stray journal left, nothing left over in the temporary folder, the
# memory folder the backup copies into, the backup folders and the data
# folder, and every archive under its final name sound. Beside a new company,
# last year's copy and the take-over, another process backs the folder up
# meanwhile and after the kill: every archive holds each company whole, or
# the backup refuses; and a full restore by another process at a random
# moment leaves no table of a code without its register row, no company
# said to be made that it did not take away whole, and errors that name the
# other side. A set of files
# written together (fileset) is killed at each of its steps in turn instead:
# all old or all new after the start-up, nothing left, its message true. And
# (beside) backups taken while another process commits over twenty tables at
# once, each archive holding every table before a commit or every one after it.
#   scripts/crash-trials.sh [trials of each kind, default 100]
# CRASH_TRIAL names the driver (default: the test build's); CRASH_KINDS the
# kinds to try (default: all of them); CRASH_STEP_KINDS those killed step by
# step (default: fileset).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
trials=${1:-100}
driver=${CRASH_TRIAL:-$root/build/test/tests/crash/crash_trial}
[ -x "$driver" ] || { echo "No driver at $driver: run scripts/build.sh test first" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/tavrina-crash.XXXXXX")
# The backup's copies go into a memory folder of these trials' own (another
# run's are not theirs to see), in the memory file system where there is one.
shm=$(mktemp -d /dev/shm/tavrina-crash.XXXXXX 2>/dev/null || mktemp -d "$work/shm.XXXXXX")
export CRASH_SHM=$shm
trap 'rm -rf "$work" "$shm"' EXIT
# The trials run a copy: a rebuild meanwhile replaces the build's driver.
cp "$driver" "$work/crash_trial"
driver=$work/crash_trial
# The take-over runs the company register's form.
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

# A copy of a HOME without its database configuration, whose alias names
# the folder copied; the driver makes the alias of the copy.
copy_home() {
  rm -rf "$2" && cp -a "$1" "$2" && rm -rf "$2/.config"
}

# The driver under a HOME of its own, with a temporary folder inside it and
# the runtime folder a desktop session gives (else Qt makes one in $TMPDIR).
home_folders() {
  mkdir -p "$1/tmp" && mkdir -p -m 700 "$1/run"
}
in_home() {
  local home=$1; shift
  home_folders "$home"
  HOME=$home XDG_CONFIG_HOME=$home/.config TMPDIR=$home/tmp XDG_RUNTIME_DIR=$home/run "$driver" "$@"
}

now_ms() { date +%s%3N; }

# The driver itself in the background under the HOME `$1` (not a shell
# around it, so a kill reaches it); its process id in $!.
in_home_background() {
  local home=$1; shift
  HOME=$home XDG_CONFIG_HOME=$home/.config TMPDIR=$home/tmp XDG_RUNTIME_DIR=$home/run "$driver" "$@" \
    >/dev/null 2>&1 &
}

# Kills the run `$1` under the HOME `$2` anywhere in its path, or just after
# it: a random moment within its span (`span`) and a fifth more.
kill_at_random() {
  local pid=$1 home=$2 delay
  while [ ! -e "$home/started" ] && kill -0 "$pid" 2>/dev/null; do sleep 0.005; done
  delay=$(( RANDOM % (span + span / 5 + 1) ))
  sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

mkdir -p "$work/pristine"
in_home "$work/pristine" prepare all >"$work/prepare.log" 2>&1 || { cat "$work/prepare.log" >&2; exit 1; }

# A backup beside commits over several tables of another process: each
# archive holds all of a commit or none of it, over `$1` backups.
beside_trials() {
  local home=$work/beside pid result rc=0
  mkdir -p "$home"
  in_home "$home" prepare beside >"$work/beside.log" 2>&1 || { cat "$work/beside.log" >&2; exit 1; }
  in_home_background "$home" run beside
  pid=$!
  while [ ! -e "$home/started" ] && kill -0 "$pid" 2>/dev/null; do sleep 0.005; done
  result=$(in_home "$home" check beside "$1" 2>&1) || rc=$?
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "beside: $result"
  if [ "$rc" -ne 0 ]; then
    echo "$1 backups beside commits, 1 half-done"
    exit 1
  fi
}

# Backups of another process beside a run of a company kind (`$1`) killed
# at a random moment, and on after the kill before any start-up: each
# archive restored into a scratch folder holds every company whole, a
# company half made refuses the backup, and the start-up's recovery then
# leaves the folder as the kind's trials do.
backups_beside_kills() {
  local kind=$1 i pid backups result home=$work/trial archived=0 refused=0
  for ((i = 1; i <= trials; i++)); do
    copy_home "$work/pristine" "$home"
    home_folders "$home"
    in_home_background "$home" run "$kind"
    pid=$!
    in_home_background "$home" backups "$kind"
    backups=$!
    kill_at_random "$pid" "$home"
    # The backups go on a moment after the kill, before any start-up.
    sleep 0.3
    touch "$home/stop"
    wait "$backups" || { echo "$kind beside backups, trial $i: the backups ended with an error"; exit 1; }
    if ! result=$(in_home "$home" archives "$kind" "$work/before" "$work/after" 2>&1); then
      echo "$kind beside backups, trial $i: $result"
      echo "$((total + i)) trials, 0 lost, 1 half-done"
      exit 1
    fi
    [[ $result =~ archives:\ ([0-9]+)\ whole.*\ ([0-9]+)\ refused ]] &&
      archived=$((archived + BASH_REMATCH[1])) && refused=$((refused + BASH_REMATCH[2]))
    if ! result=$(in_home "$home" check "$kind" "$work/before" "$work/after" 2>&1); then
      echo "$kind beside backups, trial $i: $result"
      echo "$((total + i)) trials, not sound"
      exit 1
    fi
  done
  total=$((total + trials))
  echo "$kind beside backups: $trials trials, $archived archives each whole, $refused backups refused"
}

# A full restore by another process at a random moment of a run of a
# company kind (`$1`), neither killed: after the next start-up no table of a
# code without its register row, the company whole or absent, a company
# said to be made there (or taken away whole by a later swap), and every
# error of either side naming the other.
restores_beside() {
  local kind=$1 i pid restore result home=$work/trial made=0 refused=0 rspan start at
  # The restore reaches its swap only after extracting the archive: it
  # starts up to its own span before the run, or up to the run's after.
  copy_home "$work/pristine" "$home"
  start=$(now_ms)
  in_home "$home" restorebeside "$kind" -1
  rspan=$(( $(now_ms) - start ))
  for ((i = 1; i <= trials; i++)); do
    copy_home "$work/pristine" "$home"
    home_folders "$home"
    at=$(( RANDOM % (rspan + span + 1) - rspan ))
    if [ "$at" -lt 0 ]; then
      in_home_background "$home" restorebeside "$kind" -1
      restore=$!
      sleep "$(printf '0.%03d' $(( -at % 1000 )))"
      sleep $(( -at / 1000 ))
      in_home_background "$home" run "$kind"
      pid=$!
    else
      in_home_background "$home" run "$kind"
      pid=$!
      in_home_background "$home" restorebeside "$kind" "$at"
      restore=$!
    fi
    wait "$pid" || true
    wait "$restore" || { echo "$kind beside a restore, trial $i: the restore ended with an error"; exit 1; }
    if ! result=$(in_home "$home" crossed "$kind" 2>&1); then
      echo "$kind beside a restore, trial $i: $result"
      echo "$((total + i)) trials, not sound"
      exit 1
    fi
    case $result in
      *made*) made=$((made + 1)) ;;
      *) refused=$((refused + 1)) ;;
    esac
  done
  total=$((total + trials))
  echo "$kind beside a full restore: $trials trials, $made made, $refused refused naming the restore, 0 orphan tables"
}

total=0
for kind in ${CRASH_KINDS:-payroll marks employee backup restore fullrestore company takeover mab lastyear switch beside}; do
  if [ "$kind" = beside ]; then
    beside_trials "$trials"
    continue
  fi
  # One run to its end: how long it takes and what it leaves.
  copy_home "$work/pristine" "$work/whole"
  start=$(now_ms)
  in_home "$work/whole" run "$kind"
  span=$(( $(now_ms) - start ))
  in_home "$work/pristine" snapshot "$kind" >"$work/before"
  in_home "$work/whole" snapshot "$kind" >"$work/after"
  if [ "$kind" = mab ]; then
    # The payroll change must reach every declaration table.
    changed=$(grep -c 'MAB[0-9a]*_003' <(diff "$work/before" "$work/after" | grep '^>') || true)
    if [ "$changed" -ne 12 ]; then
      echo "mab: the run changes $changed of the 12 declaration tables" >&2
      exit 1
    fi
  fi

  partly=0
  for ((i = 1; i <= trials; i++)); do
    home=$work/trial
    copy_home "$work/pristine" "$home"
    home_folders "$home"
    in_home_background "$home" run "$kind"
    pid=$!
    second=
    if [ "$kind" = fullrestore ]; then
      # Another copy of the program starts up at another moment of the run,
      # on the same data folder and computer, and says what it recovered.
      in_home "$home" startup "$kind" $(( RANDOM % (span + span / 5 + 1) )) >"$home/started-copy" 2>&1 &
      second=$!
    fi
    kill_at_random "$pid" "$home"
    [ -z "$second" ] || wait "$second" || true
    if ! result=$(in_home "$home" check "$kind" "$work/before" "$work/after" "$work/whole/outcome" \
      "$home/started-copy" 2>&1); then
      echo "$kind trial $i: $result"
      if [[ $result == HALF-DONE* ]]; then
        echo "$((total + i)) trials, 0 lost, 1 half-done"
      elif [[ $result == LEFT\ OVER* ]]; then
        echo "$((total + i)) trials, 0 lost, 0 half-done, 1 left over"
      elif [[ $result == UNTRUE* ]]; then
        echo "$((total + i)) trials, 0 lost, 0 half-done, 0 left over, 1 untrue message"
      else
        echo "$((total + i)) trials, 1 lost"
      fi
      exit 1
    fi
    for zip in "$home"/backup/*.zip "$home"/Tavrina/2019/Ment/*.zip; do
      [ -e "$zip" ] || continue
      if ! unzip -tqq "$zip" >/dev/null 2>&1; then
        echo "$kind trial $i: the archive $(basename "$zip") is damaged"
        echo "$((total + i)) trials, 1 lost"
        exit 1
      fi
    done
    if [[ $result =~ sound:\ ([0-9]+)\ units\ as\ before,\ ([0-9]+)\ as\ after ]] &&
      [ "${BASH_REMATCH[1]}" -gt 0 ] && [ "${BASH_REMATCH[2]}" -gt 0 ]; then
      partly=$((partly + 1))
    fi
  done
  total=$((total + trials))
  case $kind in
    company | lastyear | takeover)
      backups_beside_kills "$kind"
      restores_beside "$kind"
      ;;
  esac
  case $kind in
    mab | lastyear | restore | fullrestore)
      echo "$kind: $trials trials (a run takes about $span ms), 0 lost, 0 half-done, 0 left over" ;;
    *)
      echo "$kind: $trials trials (a run takes about $span ms), 0 lost, $partly left partly done, 0 left over" ;;
  esac
done
# Paths whose driver counts its steps, killed at each step in turn
# (CRASH_STEP) until a run passes its last: fileset, the three files of a
# data supply written as one set.
step_trials() {
  local kind=$1 step=0 status home=$work/steps
  while :; do
    step=$((step + 1))
    rm -rf "$home"
    in_home "$home" prepare "$kind" >"$work/prepare.log" 2>&1 || { cat "$work/prepare.log" >&2; exit 1; }
    status=0
    export CRASH_STEP=$step
    in_home "$home" run "$kind" >/dev/null 2>&1 || status=$?
    unset CRASH_STEP
    if ! result=$(in_home "$home" check "$kind" 2>&1); then
      echo "$kind step $step: $result"
      echo "$((total + step)) trials, not sound"
      exit 1
    fi
    [ "$status" -eq 0 ] && break
    if [ "$status" -ne 137 ]; then
      echo "$kind step $step: the run ended with status $status"
      exit 1
    fi
  done
  total=$((total + step))
  echo "$kind: killed at each of its $((step - 1)) steps, 0 lost, 0 half-done, 0 left over, 0 untrue messages"
}
for kind in ${CRASH_STEP_KINDS-fileset}; do step_trials "$kind"; done

echo "$total trials, 0 lost, 0 half-done, 0 left over, 0 untrue start-up messages"
