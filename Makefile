# For engine-testing frameworks that build with
#   make -j EXE=<name> CXX=<compiler>
# at the repository root and then run ./<name> bench (whose last line,
# "<nodes> nodes <speed> nps", is the one such frameworks read). The
# scripts are run through bash, so a source tree whose files lost their run
# bits (a zip archive unpacked by Python's zipfile) builds as well. The build is the
# profile-guided one of bench/pgo.sh (trained on bench and a perft run) for
# any x86-64-v2 processor: side by side it searches faster than the plain
# build, and faster than a build for the build machine's own processor
# (-march=native), which g++ 12 makes slower on the processors measured (see
# docs/performance.md).
EXE ?= tobrenne
CXX ?= g++
BUILD_DIR ?= build-make

.PHONY: all clean
all:
	bash bench/pgo.sh $(BUILD_DIR) -DCMAKE_CXX_COMPILER=$(CXX) -DTOBRENNE_TESTS=OFF
	cp $(BUILD_DIR)/tobrenne $(EXE)

clean:
	rm -rf $(BUILD_DIR) $(EXE)
