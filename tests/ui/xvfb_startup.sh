#!/usr/bin/env bash
# xvfb_startup.sh -- starts the wizard under a real X server and waits for its main window,
# titled with the application title and the product version; SIGTERM then ends it in order.
set -u
bin=${1:?usage: xvfb_startup.sh JORNAVO_BINARY VERSION}
version=${2:?usage: xvfb_startup.sh JORNAVO_BINARY VERSION}
# Without an X server to start (a bare CI image) there is nothing to probe: CTest shows a skip.
for tool in xvfb-run xwininfo; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/probe.sh" <<PROBE
#!/usr/bin/env bash
"$bin" --data-dir "$work/data" &
pid=\$!
for _ in \$(seq 1 100); do
  if xwininfo -root -tree 2>/dev/null | grep -q '"KORAX TR-GoBD $version"'; then
    echo "window: KORAX TR-GoBD $version"
    # A logout or kill asks with SIGTERM: the wizard ends in order, its session log closed.
    kill -TERM \$pid; wait \$pid; status=\$?
    if [ \$status -ne 0 ]; then echo "SIGTERM ended the wizard with status \$status"; exit 1; fi
    if ! grep -q Programmende "$work"/data/logs/*/*.log; then
      echo "the session log has no closing entry after SIGTERM"; exit 1
    fi
    echo "SIGTERM: ended in order, session log closed"
    exit 0
  fi
  sleep 0.2
done
echo "no window titled \"KORAX TR-GoBD $version\" appeared"
xwininfo -root -tree 2>/dev/null | head -20
kill \$pid 2>/dev/null
exit 1
PROBE
chmod +x "$work/probe.sh"
env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1280x900x24" "$work/probe.sh"
