# Run as cmake -DREADME=FILE -DGUIDE=FILE -P HelpGuide.cmake: writes the README's guide to the
# window, its section "A short guide" up to the next section, to GUIDE for the help window.
file(READ "${README}" text)
string(FIND "${text}" "\n## A short guide\n" start)
if(start LESS 0)
  message(FATAL_ERROR "${README} has no section \"A short guide\"")
endif()
string(SUBSTRING "${text}" ${start} -1 text)
string(SUBSTRING "${text}" 1 -1 text) # from its heading on
string(FIND "${text}" "\n## " end)
if(end GREATER 0)
  string(SUBSTRING "${text}" 0 ${end} text)
endif()
# The help is the program's own: a section heading of the help window's, not the README's.
string(REGEX REPLACE "^## A short guide\n" "# A short guide to the window\n" text "${text}")
file(WRITE "${GUIDE}.new" "${text}\n")
file(COPY_FILE "${GUIDE}.new" "${GUIDE}" ONLY_IF_DIFFERENT)
file(REMOVE "${GUIDE}.new")
