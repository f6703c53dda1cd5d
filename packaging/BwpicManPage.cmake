# Writes the manual page of bwpic from its own help texts, so that the page lists exactly the
# subcommands the program has: the general help, then every subcommand's help.
#
# cmake -DBWPIC=path/to/bwpic -DOUT=bwpic.1 -DVERSION=1.13.0 -P BwpicManPage.cmake

function(bw_roff text out)
  # Backslashes first, then the minus signs of options; a line must not start with a dot or an
  # apostrophe, which roff would read as a request.
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${BWPIC} --help OUTPUT_VARIABLE general RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "bwpic --help failed: ${status}")
endif()

# The subcommands are the lines "  bwpic NAME ..." of the general help; the closing paragraph
# after them is the description.
string(REGEX MATCHALL "\n  bwpic [a-z0-9-]+" lines "${general}")
set(names)
foreach(line ${lines})
  string(REGEX REPLACE "\n  bwpic " "" name "${line}")
  list(APPEND names ${name})
endforeach()
string(REGEX REPLACE ".*\n  bwpic [^\n]*\n" "" closing "${general}")
string(STRIP "${closing}" closing)
bw_roff("${closing}" closing)

string(TIMESTAMP date "%Y-%m-%d" UTC)
set(page ".\\\" Generated from the help texts of bwpic; do not edit.\n")
string(APPEND page ".TH BWPIC 1 \"${date}\" \"Brindlewax Pic ${VERSION}\" \"User Commands\"\n")
string(APPEND page ".SH NAME\nbwpic \\- Brindlewax Pic without windows: pictures to cross\\-stitch patterns in batch\n")
string(APPEND page ".SH SYNOPSIS\n.B bwpic\n[\\fB\\-\\-program\\-folder\\fR \\fIDIR\\fR] \\fISUBCOMMAND\\fR [\\fIARGUMENTS\\fR...]\n.br\n")
string(APPEND page ".B bwpic\n\\fISUBCOMMAND\\fR \\fB\\-\\-help\\fR\n")
string(APPEND page ".SH DESCRIPTION\n")
string(APPEND page "\\fBbwpic\\fR runs the operations of Brindlewax Pic without windows: it sizes pictures, reduces their colours, converts them to the threads of a palette and writes pattern files and projects, with the same results as the window program \\fBbrindlewaxpic\\fR(1).\n.PP\n")
string(APPEND page "${closing}\n")
string(APPEND page ".SH SUBCOMMANDS\n")
foreach(name ${names})
  execute_process(COMMAND ${BWPIC} ${name} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "bwpic ${name} --help failed: ${status}")
  endif()
  string(REGEX MATCH "^usage: bwpic [^\n]*" usage "${help}")
  string(REGEX REPLACE "^usage: " "" usage "${usage}")
  string(REGEX REPLACE "^usage: [^\n]*\n" "" body "${help}")
  string(STRIP "${body}" body)
  bw_roff("${usage}" usage)
  bw_roff("${body}" body)
  # Paragraphs of the help text stay paragraphs.
  string(REPLACE "\n\n" "\n.IP\n" body "${body}")
  string(APPEND page ".TP\n\\fB${usage}\\fR\n${body}\n")
endforeach()
string(APPEND page ".SH EXIT STATUS\n0 on success, 1 when the command failed (one line on standard error names the file and what is wrong; nothing is written), 2 for a usage error.\n")
string(APPEND page ".SH FILES\n.TP\n.I /usr/lib/brindlewaxpic/\nThe program folder of the package: languages, thread palettes, tables and templates, found beside the program unless \\fB\\-\\-program\\-folder\\fR names another.\n")
string(APPEND page ".SH SEE ALSO\n\\fBbrindlewaxpic\\fR(1)\n")

file(WRITE ${OUT} "${page}")
