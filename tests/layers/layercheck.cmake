cmake_minimum_required(VERSION 3.25)
# The layer check's reading of includes (cmake/PlumoraLayers.cmake) on files
# made for it: every way of reaching a folder the library does not link is a
# fault, and what it may include passes. Run by ctest as LayerCheck:
#   cmake -DROOT=<source folder> -DWORK=<scratch folder> -P layercheck.cmake
include(${ROOT}/cmake/PlumoraLayers.cmake)

set(folders platform=plumora_platform platform/widgets=plumora_widgets text=plumora_text
  store=plumora_store pages=plumora_pages)
# A library in the store folder: it links text and platform.
set(allowed plumora_store plumora_text plumora_platform)

set(failures)
set(n 0)
# Reads each case's include line as a line of `shown`, a file of the library
# `allowed` starts with.
function(check_cases shown allowed cases)
  foreach(case IN LISTS cases)
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 name)
    list(GET parts 1 line)
    list(LENGTH parts count)
    set(expected)
    if(count GREATER 2)
      list(GET parts 2 expected)
    endif()
    math(EXPR n "${n} + 1")
    set(file ${WORK}/case${n}.cpp)
    file(WRITE ${file} "// ${name}\n${line}\nint x;\n")
    set(faults)
    plumora_include_faults(${file} "${shown}" "${folders}" "${allowed}" faults)
    if(expected STREQUAL "")
      if(faults)
        list(APPEND failures "${name}: passes, but the check says: ${faults}")
      endif()
    elseif(NOT faults STREQUAL "${shown} ${expected}")
      list(APPEND failures "${name}: expected \"${shown} ${expected}\", got \"${faults}\"")
    endif()
  endforeach()
  set(failures ${failures} PARENT_SCOPE)
  set(n ${n} PARENT_SCOPE)
endfunction()

# name | the include line | the fault expected ("" when it passes)
set(cases
  "quoted upward|#include \"pages/page.h\"|includes \"pages/page.h\", but plumora_store does not link plumora_pages"
  "angled upward|#include <pages/page.h>|includes <pages/page.h>, but plumora_store does not link plumora_pages"
  "angled, spaced|  #  include<pages/page.h>|includes <pages/page.h>, but plumora_store does not link plumora_pages"
  "angled widgets|#include <platform/widgets/textfield.h>|includes <platform/widgets/textfield.h>, but plumora_store does not link plumora_widgets"
  "quoted climbing|#include \"../pages/page.h\"|includes a header by a path with \"../\""
  "angled climbing|#include <../pages/page.h>|includes a header by a path with \"../\""
  "angled plug-in other than its interface|#include <navrail/navrail.h>|includes <navrail/navrail.h> of no library folder"
  "quoted no folder|#include \"nowhere/x.h\"|includes \"nowhere/x.h\" of no library folder"
  "quoted below|#include \"text/catalogue.h\"|"
  "angled below|#include <platform/database.h>|"
  "own folder|#include <store/globaldb.h>|"
  "plug-in interface|#include <navrail/navrailapi.h>|"
  "Qt header|#include <QString>|"
  "package header in a folder|#include <sqlcipher/sqlite3.h>|"
  "standard header|#include <vector>|")
check_cases("store/x.cpp" "${allowed}" "${cases}")

# The worker itself is for worker/ and program/; above them, its handle.
list(APPEND folders worker=plumora_worker program=plumora_program)
set(workerCases
  "worker itself in a page|#include \"worker/userthread.h\"|includes \"worker/userthread.h\", the worker itself: outside worker/ and program/ use worker/workerhandle.h"
  "worker itself in a page, angled|#include <worker/userthread.h>|includes <worker/userthread.h>, the worker itself: outside worker/ and program/ use worker/workerhandle.h"
  "worker handle in a page|#include \"worker/workerhandle.h\"|")
check_cases("pages/x.cpp" "plumora_pages;plumora_program;plumora_worker;plumora_store" "${workerCases}")
check_cases("program/x.cpp" "plumora_program;plumora_worker;plumora_store" "worker itself in program|#include \"worker/userthread.h\"|")
check_cases("worker/x.cpp" "plumora_worker;plumora_store" "worker itself in worker|#include <worker/userthread.h>|")

# Threads are made in platform/ only. The lines hold no ";" (a list separator).
set(threadCases
  "thread object|std::vector<std::thread> parts|starts a thread (std::thread): threads are made only by the worker base in platform/"
  "thread made at once|std::thread([] {}).join()|starts a thread (std::thread): threads are made only by the worker base in platform/"
  "jthread|std::jthread reader{read}|starts a thread (std::jthread): threads are made only by the worker base in platform/"
  "async|auto f = std::async(read)|starts a thread (std::async): threads are made only by the worker base in platform/"
  "Qt thread made of a function|auto *t = QThread::create(read)|starts a thread (QThread::create): threads are made only by the worker base in platform/"
  "Qt thread subclass|class Reader : public QThread {|starts a thread (public QThread): threads are made only by the worker base in platform/"
  "Qt concurrent run|QtConcurrent::run(read)|starts a thread (QtConcurrent::): threads are made only by the worker base in platform/"
  "POSIX thread|pthread_create(&t, nullptr, read, nullptr)|starts a thread (pthread_create): threads are made only by the worker base in platform/"
  "thread id|std::atomic<std::thread::id> owner|"
  "count of cores|int(std::thread::hardware_concurrency())|"
  "Qt thread asked which it is|QThread::currentThread() == thread()|")
check_cases("store/x.cpp" "${allowed}" "${threadCases}")
check_cases("platform/x.cpp" "plumora_platform" "thread in the worker base|std::thread t(read)|")

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "The layer check reads includes wrongly:\n  ${text}")
endif()
message(STATUS "${n} include lines read as the layer order says")
