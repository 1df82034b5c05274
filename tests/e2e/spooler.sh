# A print spooler of the run's own: a CUPS daemon with one PDF queue,
# sourced by the end-to-end runs that print. Everything it writes lies in
# the folder given to spooler_start (configuration, spool, logs and the
# printed PDF files); the machine's CUPS set-up is left as it is. The PDF
# backend reads its settings from a fixed path under /etc/cups, so the
# daemon runs in a mount namespace of its own in which the run's settings
# are bound over that file.
#
#   spooler_usable            whether a spooler can run here; the reason
#                             why not in $spooler_why
#   spooler_start DIR         the daemon on socket DIR/cups.sock, queue PDF
#                             the default; CUPS_SERVER set for the clients
#   spooler_stop              ends it
#   spooler_pdfs              the printed files, oldest first

spooler_ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
spooler_usable() {
  local need
  spooler_why=
  [ "$(id -u)" -eq 0 ] || { spooler_why="the spooler needs root (its PDF backend runs as root)"; return 1; }
  for need in /usr/sbin/cupsd /usr/lib/cups/backend/cups-pdf "$spooler_ppd" /etc/cups/cups-pdf.conf; do
    [ -e "$need" ] || { spooler_why="$need is missing (packages cups-daemon, printer-driver-cups-pdf)"; return 1; }
  done
  command -v lpstat >/dev/null || { spooler_why="lpstat is missing (package cups-client)"; return 1; }
  command -v pdftoppm >/dev/null || { spooler_why="pdftoppm is missing (package poppler-utils)"; return 1; }
  unshare --mount --propagation private true 2>/dev/null ||
    { spooler_why="no mount namespace for the spooler's own settings (unshare --mount fails)"; return 1; }
}

spooler_start() {
  spooler_dir=$1
  local d=$spooler_dir
  rm -rf "$d"
  mkdir -p "$d/ppd" "$d/spool/tmp" "$d/cache" "$d/state" "$d/log" "$d/pdf" "$d/pdfspool"
  # The daemon's filters run as lp: they pass through the folders above.
  chmod 755 "$d" "$d/pdf"
  cat >"$d/cups-files.conf" <<EOF
ServerRoot $d
RequestRoot $d/spool
TempDir $d/spool/tmp
CacheDir $d/cache
StateDir $d/state
ServerBin /usr/lib/cups
DataDir /usr/share/cups
AccessLog $d/log/access_log
ErrorLog $d/log/error_log
PageLog $d/log/page_log
Printcap $d/printcap
User lp
Group lp
SystemGroup root
EOF
  cat >"$d/cupsd.conf" <<EOF
Listen $d/cups.sock
LogLevel info
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
EOF
  cat >"$d/printers.conf" <<EOF
<DefaultPrinter PDF>
Info PDF queue of the end-to-end runs
DeviceURI cups-pdf:/
State Idle
Accepting Yes
Shared No
</DefaultPrinter>
EOF
  cp "$spooler_ppd" "$d/ppd/PDF.ppd"
  cat >"$d/cups-pdf.conf" <<EOF
Out $d/pdf
AnonDirName $d/pdf
Spool $d/pdfspool
Log $d/log
LogType 3
Grp root
UserUMask 0022
EOF
  chmod 600 "$d/printers.conf"
  unshare --mount --propagation private sh -c \
    'mount --bind "$1/cups-pdf.conf" /etc/cups/cups-pdf.conf && exec /usr/sbin/cupsd -f -c "$1/cupsd.conf" -s "$1/cups-files.conf"' \
    spooler "$d" >"$d/log/cupsd.out" 2>&1 </dev/null &
  # unshare and sh hand over their process to cupsd: this id is the daemon.
  spooler_pid=$!
  export CUPS_SERVER=$d/cups.sock
  local end=$((SECONDS + 30))
  until [ -S "$d/cups.sock" ] && lpstat -p PDF >/dev/null 2>&1; do
    kill -0 "$spooler_pid" 2>/dev/null || { spooler_why="cupsd ended: $(tail -3 "$d/log/error_log" "$d/log/cupsd.out" 2>/dev/null | tr '\n' ' ')"; return 1; }
    [ $SECONDS -lt $end ] || { spooler_why="cupsd does not answer on $d/cups.sock"; spooler_stop; return 1; }
    sleep 0.3
  done
}

spooler_stop() {
  [ -n "${spooler_pid:-}" ] || return 0
  kill "$spooler_pid" 2>/dev/null
  local end=$((SECONDS + 20))
  while kill -0 "$spooler_pid" 2>/dev/null && [ $SECONDS -lt $end ]; do sleep 0.2; done
  kill -9 "$spooler_pid" 2>/dev/null
  wait "$spooler_pid" 2>/dev/null
  spooler_pid=
}

spooler_pdfs() { ls -tr "$spooler_dir"/pdf/*.pdf 2>/dev/null; }
