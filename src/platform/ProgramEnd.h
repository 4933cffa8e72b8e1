#pragma once
// Ends the program at once, without any save step.
class ProgramEnd {
  public:
    virtual ~ProgramEnd() = default;
    // The caller returns straight after this call; in tests the double only records it.
    virtual void EndProgram(int exitCode = 0) = 0;
};

class RealProgramEnd : public ProgramEnd {
  public:
    void EndProgram(int exitCode) override;
};
