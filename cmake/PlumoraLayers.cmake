# Reading a source file's includes for the layer check of src/CMakeLists.txt.
# Kept apart so that tests/layers/layercheck.cmake runs the same reading on
# files made for it (cmake -P), without a configured tree.

# The faults of one file's includes, appended to the list named `out`.
#   file     the source file
#   shown    how the file is named in a fault
#   folders  the layered folders as folder=target (platform=plumora_platform ...)
#   allowed  the targets the file's library may use: itself first, then what
#            it links
# An include of a project folder counts whether it is written "pages/page.h" or
# <pages/page.h>: both find the header through the same include path. An
# include by a path that climbs out of the folder ("../pages/page.h") is a
# fault of its own, since its folder cannot be read from its first part. The
# plug-ins' interfaces (navrail/*api.h, authbrowser/*api.h) may be included
# anywhere. An <...> include whose first part is no folder of the project is
# a system or package header and is left alone. The account worker itself
# (worker/userthread.h) is included only in worker/ and program/: pages,
# windows, the main window and app reach a worker through the handle an
# AccountSession or the account commands give (worker/workerhandle.h), so
# nothing above program/ reads or writes a worker's state directly.
#
# Threads are made only by the worker base in platform/ (WorkerThread, Task,
# ThreadGroup), which names them, stops them and reports what escapes them:
# elsewhere a std::thread or std::jthread object, std::async, QThread::create,
# a QThread subclass, QtConcurrent or pthread_create is a fault.
# std::thread::id and std::thread::hardware_concurrency() make no thread.
set(plumora_worker_itself_users plumora_worker plumora_program)
set(plumora_thread_starts
  "std::j?thread([^:A-Za-z0-9_]|$)|std::async|QThread::create|public[ \t]+QThread([^A-Za-z0-9_]|$)|QtConcurrent::|pthread_create")
function(plumora_include_faults file shown folders allowed out)
  set(faults ${${out}})
  list(GET allowed 0 target)
  set(names navrail authbrowser)
  foreach(entry IN LISTS folders)
    string(REGEX MATCH "^[^=/]+" name "${entry}")
    list(APPEND names ${name})
  endforeach()
  list(REMOVE_DUPLICATES names)
  list(JOIN names "|" namesAlternation)

  file(STRINGS ${file} climbing REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\./")
  if(climbing)
    list(APPEND faults "${shown} includes a header by a path with \"../\"")
  endif()
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*(\"[a-z]+/|<(${namesAlternation})/)")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "[\"<]([^\">]+)[\">]" written "${line}")
    set(header ${CMAKE_MATCH_1})
    if(header MATCHES "\\.\\./")
      continue() # named above
    endif()
    if(header MATCHES "^(navrail|authbrowser)/[a-z]+api\\.h$")
      continue()
    endif()
    if(header MATCHES "^platform/widgets/")
      set(used platform/widgets)
    else()
      string(REGEX MATCH "^[a-z]+" used "${header}")
    endif()
    set(usedTarget)
    foreach(other IN LISTS folders)
      if(other MATCHES "^${used}=(.*)$")
        set(usedTarget ${CMAKE_MATCH_1})
      endif()
    endforeach()
    if(NOT usedTarget)
      list(APPEND faults "${shown} includes ${written} of no library folder")
    elseif(NOT usedTarget IN_LIST allowed)
      list(APPEND faults "${shown} includes ${written}, but ${target} does not link ${usedTarget}")
    elseif(header STREQUAL "worker/userthread.h" AND NOT target IN_LIST plumora_worker_itself_users)
      list(APPEND faults "${shown} includes ${written}, the worker itself: outside worker/ and program/ use worker/workerhandle.h")
    endif()
  endforeach()
  if(NOT target STREQUAL "plumora_platform")
    file(STRINGS ${file} starts REGEX "${plumora_thread_starts}")
    if(starts)
      list(GET starts 0 first)
      string(REGEX MATCH "${plumora_thread_starts}" started "${first}")
      string(REGEX REPLACE "[^A-Za-z0-9_:]+$" "" started "${started}")
      list(APPEND faults "${shown} starts a thread (${started}): threads are made only by the worker base in platform/")
    endif()
  endif()
  set(${out} ${faults} PARENT_SCOPE)
endfunction()
