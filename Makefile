# For engine-testing frameworks that build with
#   make -j EXE=<name> CXX=<compiler>
# at the repository root and then run ./<name> bench. The build itself is the
# CMake one (optimised for the build machine's processor here, since the
# binary runs where it is built).
EXE ?= tobrenne
CXX ?= g++
BUILD_DIR ?= build-make

.PHONY: all clean
all:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=$(CXX) \
		-DTOBRENNE_TESTS=OFF -DTOBRENNE_NATIVE=ON
	cmake --build $(BUILD_DIR) --target tobrenne -j
	cp $(BUILD_DIR)/tobrenne $(EXE)

clean:
	rm -rf $(BUILD_DIR) $(EXE)
