# cmake -DSRC=<file> -DDST=<file> -P CopyIfMissing.cmake: a shipped file that the operator may edit
# is put in place once and never overwritten.
if(NOT EXISTS "${DST}")
  configure_file("${SRC}" "${DST}" COPYONLY)
endif()
