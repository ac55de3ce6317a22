# Script mistakes stop the run with a message naming the file and line, and a non-zero exit.
include(${CMAKE_CURRENT_LIST_DIR}/RunScript.cmake)
set(ARGS --headless)

# Found before anything runs: nothing of the script happens.
set(SCRIPT "dump before.json\nframes 1\n\njump 3 4\n")
set(EXPECT_EXIT 2)
set(EXPECT_STDERR "s.txt:4: unknown command 'jump'")
run_dorvane_script()
if(EXISTS "${WORK}/before.json")
  message(FATAL_ERROR "a script with a mistake ran its first lines")
endif()

# Found while running: the lines before it ran.
set(EXPECT_EXIT 1)
foreach(case "call No.SuchOperation|s.txt:2: unknown operation: No.SuchOperation"
             "tap-widget NoSuchWidget|s.txt:2: no visible widget named 'NoSuchWidget'"
             "point-tile cape 0 0|s.txt:2: no part named 'cape'"
             "point-tile cape.front 10 0|s.txt:2: part 'cape.front' has no tile \\[10, 0\\]"
             "call Cape.NewSetup three|s.txt:2: Cape.NewSetup takes an integer, given \"three\""
             "call MasterCanvas.ClickButtonUndo 1|s.txt:2: MasterCanvas.ClickButtonUndo takes no argument"
             "screenshot shot.png|s.txt:2: screenshots need the window")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 line)
  list(GET parts 1 expected)
  set(SCRIPT "dump before.json\n${line}\ndump after.json\n")
  set(EXPECT_STDERR "${expected}")
  run_dorvane_script()
  if(NOT EXISTS "${WORK}/before.json" OR EXISTS "${WORK}/after.json")
    message(FATAL_ERROR "'${line}': the run should stop right at the failing line")
  endif()
endforeach()
