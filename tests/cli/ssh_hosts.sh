# Sourced by the shell tests that run a recipe over SSH, with $zentor (the
# program) and $doc (the document the recipe is read from) set. Sourcing it
# skips the test (exit 77) without parallel, ssh or sshd; otherwise it makes
# the scratch folder $work (also the sessions' HOME, removed at the end with
# the sshd the test started), moves there, and gives fail, doc_block and
# start_ssh_hosts.
for tool in parallel ssh ssh-keygen "$(command -v sshd || echo /usr/sbin/sshd)"; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed: skipped"
    exit 77
  fi
done

work=$(mktemp -d)
sshd_pid=
cleanup() {
  [ -z "$sshd_pid" ] || kill "$sshd_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
export HOME=$work
mkdir -p .parallel && touch .parallel/will-cite

fail() {
  echo "FAIL: $*" >&2
  [ ! -s "$work/sshd.log" ] || { echo "sshd's log:" >&2; tail -n 20 "$work/sshd.log" >&2; }
  exit 1
}

# The document's code block that holds PATTERN.
doc_block() {
  awk -v pattern="$1" '
    /^```sh$/ { inside = 1; block = ""; next }
    /^```$/ { if (inside && index(block, pattern)) printf "%s", block; inside = 0; next }
    inside { block = block $0 "\n" }' "$doc"
}

# start_ssh_hosts starts one sshd on a free port of 127.0.0.1 that takes only
# a key made for the test, and writes an SSH configuration, $work/ssh/config,
# that names it host1 and host2. Its sessions find zentor on their PATH, as
# the recipes require. Sets $sshd_pid. Returns 1 when sshd cannot be started
# here (its log's end shown).
start_ssh_hosts() {
  local sshd attempt port deadline
  sshd=$(command -v sshd || echo /usr/sbin/sshd)
  mkdir -m 700 "$work/ssh"
  ssh-keygen -q -t ed25519 -N '' -f "$work/ssh/host_key"
  ssh-keygen -q -t ed25519 -N '' -f "$work/ssh/user_key"
  cp "$work/ssh/user_key.pub" "$work/ssh/authorized_keys"
  if [ "$(id -u)" -eq 0 ]; then mkdir -p /run/sshd; fi
  for attempt in 1 2 3 4 5 6 7 8; do
    port=$((20000 + (RANDOM * 7 + attempt) % 40000))
    cat > "$work/ssh/sshd_config" <<CONFIG
Port $port
ListenAddress 127.0.0.1
HostKey $work/ssh/host_key
PidFile $work/ssh/sshd.pid
AuthorizedKeysFile $work/ssh/authorized_keys
StrictModes no
UsePAM no
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin prohibit-password
AllowUsers $(id -un)
SetEnv PATH=$(dirname "$zentor"):/usr/local/bin:/usr/bin:/bin HOME=$work
CONFIG
    "$sshd" -D -e -f "$work/ssh/sshd_config" > "$work/sshd.log" 2>&1 &
    sshd_pid=$!
    cat > "$work/ssh/config" <<CONFIG
Host host1 host2
  HostName 127.0.0.1
  Port $port
  User $(id -un)
  IdentityFile $work/ssh/user_key
  IdentitiesOnly yes
  UserKnownHostsFile /dev/null
  StrictHostKeyChecking no
  BatchMode yes
  LogLevel ERROR
CONFIG
    deadline=$((SECONDS + 30))
    while [ $SECONDS -lt $deadline ] && kill -0 "$sshd_pid" 2>/dev/null; do
      if ssh -F "$work/ssh/config" host1 true 2>/dev/null; then return 0; fi
      sleep 0.2
    done
    kill "$sshd_pid" 2>/dev/null || true
    wait "$sshd_pid" 2>/dev/null || true
    sshd_pid=
  done
  tail -n 5 "$work/sshd.log"
  return 1
}
