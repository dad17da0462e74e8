# Tidies scdoc's paragraph macros so that no formatter has to skip one: the
# break that scdoc writes before the end of an indented block (".P" then
# ".RE") moves after it, and a ".P" where no paragraph can start (after the
# title or a heading, before a heading or another ".P", at the end) goes.
# The page is laid out as before.
function is_heading(line) { return line ~ /^\.(SH|SS|TH)( |$)/ }
{ lines[++n] = $0 }
END {
  for (i = 1; i < n; i++)
    if (lines[i] == ".P" && lines[i + 1] == ".RE") {
      lines[i] = ".RE"
      lines[i + 1] = ".P"
    }
  previous = ""
  for (i = 1; i <= n; i++) {
    line = lines[i]
    if (line == ".P" && (i == n || is_heading(previous) || is_heading(lines[i + 1]) ||
                         lines[i + 1] == ".P"))
      continue
    print line
    previous = line
  }
}
