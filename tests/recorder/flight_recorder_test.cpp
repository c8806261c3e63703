/*
 * These tests run the whole path of a recording: FlightRecorder samples the drone as frames are
 * stepped, StopRecording saves the lines under a time-stamped name, and a panel then slides in to
 * offer a new name. A save that fails keeps its samples for retrySave. The tests step frames by
 * hand and look at the files, the log, the events and the panel position, 100 when hidden and 55
 * when shown. The order of steps matters, since some effects come at once and others a frame
 * later. The last group checks that recordings hold sixty samples a second at any frame rate.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/file_system.h"
#include "platform/core/number_format.h"
#include "recorder/flight_record_format.h"
#include "recorder/record_file_name.h"
#include "recorder_world.h"

namespace {

class FlightRecorderTest : public RecorderWorld {
protected:
    void SetUp() override {
        RecorderWorld::SetUp();
        makeCapturedDrone(hoverOnFeed);
        makeRecorder();
        // One frame runs before the log is cleared, so that setup messages do not end up in the
        // tests' counts.
        stepFrames(1);
        logged().clear();
    }

    // The line the recorder should have taken this frame.
    std::string expectedLine() const {
        // Reads the live drone, so it has to be called straight after the frame in question,
        // before the next one moves the body. It uses the shared formatter; the format itself has
        // its own tests.
        return formatRecordLine({capture->Roll, capture->Pitch, capture->Yaw, capture->Throttle, body->position(),
                                 body->rotation().eulerAngles(), body->velocity(), body->angularVelocity(),
                                 body->drag, body->angularDrag, formatBool(capture->LeftHanded)});
    }
    // Uses the game clock at the moment of the call. Take it before the recording starts, because
    // a name read after the clock reaches the next second no longer matches the file.
    std::string stampedName() { return "FlightRecord " + recordFileStamp(engine().localNow()) + ".txt"; }
    std::vector<std::string> infos() { return logged().texts(LogLevel::Info); }
    float panelY() const { return panel->anchoredPosition().y; }
};

// Fails every atomic write at a stage, for as long as it lives.
class WriteFault {
public:
    // The stage and the fault are captured by value, because the hook is called long after this
    // constructor has returned.
    WriteFault(std::string stage, AtomicWriteFault fault) {
        setAtomicWriteFaultForTesting([stage, fault](std::string_view at) {
            return at == stage ? fault : AtomicWriteFault::None;
        });
    }
    // The hook is set through a free function and outlives a test, so without this the fault would
    // hit every later write in the program.
    ~WriteFault() { setAtomicWriteFaultForTesting(nullptr); }
};

}  // namespace

// ------------------------------------------------------------- recording

TEST_F(FlightRecorderTest, RecordingNFramesWritesNLinesOfTheDroneAndItsSticks) {
    setAxis("Horizontal_UpDown", 1);   // right stick down: pitch -1 in the right-handed layout
    stepFrames(1);
    const std::string name = stampedName();
    recorder->StartRecording();
    EXPECT_TRUE(recorder->Recording());
    std::string expected;
    // With frames of 1/60 s each frame gives one sample, so five frames must give these five lines
    // in this order.
    for (int i = 0; i < 5; ++i) {
        stepFrames(1);
        expected += expectedLine() + "\n";
    }
    recorder->StopRecording();
    EXPECT_FALSE(recorder->Recording());

    ASSERT_EQ(recordFiles(), std::vector<std::string>{name});
    const std::string text = readFile(recordsFolder() / name);
    EXPECT_EQ(text, expected);
    // Checks the sticks apart from expectedLine: roll 0, pitch -1 from the axis, yaw 0, throttle
    // 0.
    EXPECT_EQ(text.rfind("0.00000#-1.00000#0.00000#0.00000#(", 0), 0u) << text;
    EXPECT_EQ(recorder->FolderPath(), recordsFolder().string());

    const std::string root = documentsDir().string();
    // The order is part of the check: "Stopped recording" is logged before the folder is made and
    // the file is written.
    EXPECT_EQ(infos(), (std::vector<std::string>{
                           "•Started recording",
                           "•Stopped recording",
                           "•'FlightRecorder' folder created <color=green>successfully</color> on location: '" + root + "'",
                           "•Flight saved to: '" + (recordsFolder() / name).string() + "'",
                       }));

    // The second save finds the folder.
    logged().clear();
    // Sixty frames are one second, which moves the time stamp on, so the second flight gets a name
    // of its own.
    stepFrames(60);
    record(1);
    EXPECT_TRUE(logged().contains(LogLevel::Info, "•Folder 'FlightRecorder' <color=red>already exists</color> on location: '" +
                                                      root + "'"));
    EXPECT_EQ(recordFiles().size(), 2u);
}

// A second start neither clears the samples nor raises the event again: two frames before it and
// two after it make the four lines counted below. Stopping while idle does not log, save or raise
// anything.
TEST_F(FlightRecorderTest, StartWhileRecordingAndStopWhileIdleDoNothing) {
    int starts = 0, stops = 0;
    recorder->OnRecordingStart.add([&] { ++starts; });
    recorder->OnRecordingStop.add([&] { ++stops; });
    recorder->StopRecording();
    EXPECT_TRUE(logged().entries().empty());
    recorder->StartRecording();
    stepFrames(2);
    logged().clear();
    recorder->StartRecording();
    stepFrames(2);
    EXPECT_TRUE(logged().entries().empty());
    recorder->StopRecording();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stops, 0);   // raised when the routine notices the stop
    stepFrames(1);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(readFlightRecordFile(recordsFolder() / recordFiles().at(0)).value().size(), 4u);
    recorder->StopRecording();
    EXPECT_EQ(stops, 1);
}

TEST_F(FlightRecorderTest, RestartInTheSameFrameRaisesNoStopAndStartsAnEmptyListUnderAFreeName) {
    int stops = 0;
    recorder->OnRecordingStop.add([&] { ++stops; });
    const std::string first = stampedName();
    record(3);
    // The routine of the first recording has had no frame in which to notice its stop, so that
    // stop event is lost when a new recording begins. A listener cannot count on one stop for each
    // start.
    recorder->StartRecording();   // same frame, same second: the first file must survive
    stepFrames(2);
    recorder->StopRecording();
    stepFrames(1);
    EXPECT_EQ(stops, 1);   // only the second recording's routine saw its stop

    // Cuts the four characters of ".txt" and adds the number before the ending. In the expected
    // list the "(2)" file comes first, because a space sorts before a dot.
    const std::string second = first.substr(0, first.size() - 4) + " (2).txt";
    EXPECT_EQ(recordFiles(), (std::vector<std::string>{second, first}));
    // Gives -1 for a file that cannot be read, so that it is not mistaken for an empty flight.
    auto lineCount = [&](const std::string& name) {
        auto read = readFlightRecordFile(recordsFolder() / name);
        return read.ok() ? static_cast<int>(read.value().size()) : -1;
    };
    EXPECT_EQ(lineCount(first), 3);
    EXPECT_EQ(lineCount(second), 2);
}

// Another game or run saving into the same folder in the same second takes
// the chosen name after it was found free, while this save writes.
TEST_F(FlightRecorderTest, ASaveNeverReplacesARecordThatAppearedMeanwhileAndTakesTheNextName) {
    const std::string stamped = stampedName();
    const std::string stem = stamped.substr(0, stamped.size() - 4);
    int intrusions = 0;
    // The fault hook serves as a probe here: it plants a foreign file in the middle of the save
    // and then returns None, so the write itself goes on. The first try loses the stamped name,
    // the second loses "(2)", and the third must settle on "(3)".
    setAtomicWriteFaultForTesting([&](std::string_view stage) {
        // Twice: the next free name is taken too before the third try.
        if (stage == "after-temp-written" && intrusions < 2) {
            const std::string name = intrusions == 0 ? stamped : stem + " (2).txt";
            writeFile(recordsFolder() / name, "the other run's flight\n");
            ++intrusions;
        }
        return AtomicWriteFault::None;
    });
    record(2);
    // The hook refers to local variables of this test, so it must be gone before they are.
    setAtomicWriteFaultForTesting(nullptr);

    const std::string mine = stem + " (3).txt";
    EXPECT_EQ(recordFiles(), (std::vector<std::string>{stem + " (2).txt", mine, stamped}));
    EXPECT_EQ(readFile(recordsFolder() / stamped), "the other run's flight\n");
    EXPECT_EQ(readFile(recordsFolder() / (stem + " (2).txt")), "the other run's flight\n");
    EXPECT_EQ(readFlightRecordFile(recordsFolder() / mine).value().size(), 2u);
    EXPECT_TRUE(logged().contains(LogLevel::Info, "•Flight saved to: '" + (recordsFolder() / mine).string() + "'"));
}

// No frame passes between start and stop, so there are no samples, yet a file is still made. The
// reader accepts it as a flight without samples.
TEST_F(FlightRecorderTest, StoppingBeforeTheFirstSampleSavesAnEmptyFile) {
    recorder->StartRecording();
    recorder->StopRecording();
    ASSERT_EQ(recordFiles().size(), 1u);
    EXPECT_EQ(readFile(recordsFolder() / recordFiles()[0]), "");
}

TEST_F(FlightRecorderTest, SwitchingTheRecorderOffSavesButRaisesNoStopAndShowsNoPanel) {
    int stops = 0;
    recorder->OnRecordingStop.add([&] { ++stops; });
    recorder->StartRecording();
    stepFrames(2);
    // Switching the object off ends the recording and saves it on the spot, before another frame.
    // The routine that would raise the stop event does not run on, and switching the object back
    // on does not make up for the event or the panel.
    recorderObject->setActive(false);
    EXPECT_FALSE(recorder->Recording());
    ASSERT_EQ(recordFiles().size(), 1u);
    EXPECT_EQ(readFlightRecordFile(recordsFolder() / recordFiles()[0]).value().size(), 2u);
    recorderObject->setActive(true);
    stepFrames(10);
    EXPECT_EQ(stops, 0);
    EXPECT_FALSE(recorder->inputToggled);
    EXPECT_FLOAT_EQ(panelY(), 100);
}

TEST_F(FlightRecorderTest, LeavingTheSceneSavesTheRecordingAndEmptiesInstance) {
    EXPECT_EQ(FlightRecorder::Instance.get(), recorder);
    recorder->StartRecording();
    stepFrames(4);
    // The recording is still running when the scene is torn down. Its four samples must reach the
    // disk during that teardown, with nobody calling StopRecording.
    engine().resetScene();
    ASSERT_EQ(recordFiles().size(), 1u);
    EXPECT_EQ(readFlightRecordFile(recordsFolder() / recordFiles()[0]).value().size(), 4u);
    EXPECT_FALSE(FlightRecorder::Instance);
}

TEST_F(FlightRecorderTest, TheFirstRecorderToWakeKeepsInstance) {
    GameObject* other = create("Other");
    // A second recorder works beside the first, but the shared Instance keeps pointing at the one
    // that woke first.
    other->addComponent<FlightRecorder>();
    EXPECT_EQ(FlightRecorder::Instance.get(), recorder);
    recorderObject->destroy();
    stepFrames(1);
    EXPECT_FALSE(FlightRecorder::Instance);   // the second neither replaced it nor takes over
}

TEST_F(FlightRecorderTest, PublishesWholeFramesPerSecond) {
    stepFrames(1);
    EXPECT_EQ(recorder->FPS, 59);   // the whole part of 1 / (1/60 s as a float, a hair above)
}

// ----------------------------------------------------------- failed saves

TEST_F(FlightRecorderTest, AFailedSaveLeavesNoPartialFileKeepsTheSamplesAndRetrySavesThem) {
    // Runs the same story for a write that reports failure and for one that is cut off as if by a
    // crash, which may leave a temporary file behind.
    for (AtomicWriteFault fault : {AtomicWriteFault::Fail, AtomicWriteFault::Crash}) {
        std::string expected;
        {
            // Lives for this block alone, so the retry after the closing brace meets a working
            // disk.
            WriteFault failing("after-temp-written", fault);
            recorder->StartRecording();
            for (int i = 0; i < 3; ++i) {
                stepFrames(1);
                expected += expectedLine() + "\n";
            }
            recorder->StopRecording();
            // Ten frames give the panel time to slide in, had it been told to.
            stepFrames(10);
            EXPECT_TRUE(recordFiles().empty() || recordFiles()[0].front() == '.');   // at most a hidden leftover
            EXPECT_NE(loggedStartingWith(LogLevel::Error, "•The flight was not saved: Cannot write"), "")
                << ::testing::PrintToString(logged().texts(LogLevel::Error));
            EXPECT_TRUE(recorder->hasUnsavedRecording());
            EXPECT_FALSE(recorder->inputToggled);   // no panel for a flight that is not there
            // With no saved file there is nothing to rename, so the button must not have a
            // listener.
            EXPECT_EQ(saveButton->onClick.listenerCount(), 0u);
        }
        // Writes the samples kept from the failed save. The file must hold the same lines that
        // were gathered while recording, and the panel now opens as after a normal save.
        recorder->retrySave();
        EXPECT_FALSE(recorder->hasUnsavedRecording());
        std::vector<std::string> visible;
        // Names with a leading dot are leftovers of the cut-off write and do not count as flights.
        for (const std::string& name : recordFiles())
            if (name.front() != '.') visible.push_back(name);
        ASSERT_EQ(visible.size(), 1u);
        EXPECT_EQ(readFile(recordsFolder() / visible[0]), expected);
        EXPECT_TRUE(recorder->inputToggled);

        // Clears the folder and any leftover, so that the second fault starts from the same state
        // as the first.
        std::filesystem::remove_all(recordsFolder());
        logged().clear();
    }
}

TEST_F(FlightRecorderTest, AFileWhereTheFolderShouldBeFailsTheSaveAndRetryNeedsAFailure) {
    // A plain file takes the folder's place, so the folder cannot be made and the save fails
    // before a record is written. Once it is removed, retrySave makes the folder itself.
    writeFile(recordsFolder(), "not a folder");
    record(2);
    EXPECT_TRUE(recorder->hasUnsavedRecording());
    EXPECT_FALSE(logged().texts(LogLevel::Error).empty());
    std::filesystem::remove(recordsFolder());
    recorder->retrySave();
    ASSERT_EQ(recordFiles().size(), 1u);
    EXPECT_EQ(readFlightRecordFile(recordsFolder() / recordFiles()[0]).value().size(), 2u);
    recorder->retrySave();   // nothing failed since: no second copy
    EXPECT_EQ(recordFiles().size(), 1u);
}

// -------------------------------------------------------------- name panel

TEST_F(FlightRecorderTest, PanelSlidesInAfterASaveAndOutOnAnEmptyName) {
    const std::string name = stampedName();
    record(1);
    EXPECT_TRUE(recorder->inputToggled);
    // Two frames are too few to arrive, so the panel must be somewhere between 100 and 55; this
    // proves that it slides and does not jump.
    stepFrames(2);
    EXPECT_LT(panelY(), 100);
    EXPECT_GT(panelY(), 55);
    stepFrames(10);
    EXPECT_FLOAT_EQ(panelY(), 55);   // exactly 45 down, whatever the frame length

    // Spaces are trimmed away, so this counts as an empty name: the flight keeps its stamped name
    // and the panel closes.
    rename("   ");
    EXPECT_FALSE(recorder->inputToggled);
    stepFrames(10);
    EXPECT_FLOAT_EQ(panelY(), 100);
    EXPECT_EQ(recordFiles(), std::vector<std::string>{name});
}

TEST_F(FlightRecorderTest, RenameUsesTheTrimmedNameOrTheStampedFormWhenTaken) {
    record(1);
    rename("  Test ");
    EXPECT_EQ(recordFiles(), std::vector<std::string>{"Test.txt"});
    EXPECT_TRUE(logged().contains(LogLevel::Info, "•Saved flight renamed to: 'Test'"));
    EXPECT_FALSE(recorder->inputToggled);

    // One second goes by, so the second recording gets a new stamp; after that "Test" is already
    // taken by the first flight.
    stepFrames(60);
    record(1);
    stepFrames(60);   // the stamp is the click's, not the save's
    // Read right before the click with no frame in between, so it is the same moment that the
    // rename uses.
    const std::string clickStamp = recordFileStamp(engine().localNow());
    rename("Test");
    EXPECT_EQ(recordFiles(), (std::vector<std::string>{"Test FlightRecord " + clickStamp + ".txt", "Test.txt"}));
}

TEST_F(FlightRecorderTest, ASecondClickAfterARenameFailsAndThePanelStays) {
    record(1);
    stepFrames(10);
    rename("A");
    stepFrames(10);
    EXPECT_FLOAT_EQ(panelY(), 100);
    // The first rename moved the file away from the stamped path that the button still works on,
    // so this second move finds nothing there. The error goes to the log and to the notice, and
    // A.txt is left alone.
    rename("B");
    EXPECT_NE(loggedStartingWith(LogLevel::Error, "•The saved flight was not renamed: Cannot move"), "");
    EXPECT_EQ(notice->text, "The flight could not be renamed.");
    stepFrames(10);
    EXPECT_FLOAT_EQ(panelY(), 100);
    EXPECT_EQ(recordFiles(), std::vector<std::string>{"A.txt"});
}

TEST_F(FlightRecorderTest, StartingARecordingHidesThePanelAndDetachesTheRename) {
    const std::string name = stampedName();
    record(1);
    stepFrames(10);
    // Starting again closes the panel and takes the rename off the button. The click below must
    // not touch the earlier flight, which keeps its stamped name.
    recorder->StartRecording();
    stepFrames(10);
    EXPECT_FLOAT_EQ(panelY(), 100);
    EXPECT_FALSE(recorder->inputToggled);
    rename("Late");
    EXPECT_EQ(recordFiles(), std::vector<std::string>{name});
    EXPECT_FALSE(logged().contains(LogLevel::Info, "•Saved flight renamed to: 'Late'"));
}

class UnsafeRecordNames : public FlightRecorderTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnsafeRecordNames, AreRefusedOnThePanelAndNothingLeavesTheRecordsFolder) {
    const std::string stamped = stampedName();
    record(1);
    stepFrames(10);
    rename(GetParam());
    // The flight must still be there under its stamped name: a refused name neither moves nor
    // deletes it.
    EXPECT_EQ(recordFiles(), std::vector<std::string>{stamped});
    EXPECT_FALSE(notice->text.empty());
    EXPECT_TRUE(logged().contains(LogLevel::Warning, "•The saved flight keeps its name: " + notice->text));
    std::vector<std::string> strayFiles;
    // Walks from the parent of the documents folder, because "../../documents-sibling" would land
    // there, one level above where "../escape" would.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(documentsDir().parent_path()))
        if (!entry.is_directory() && entry.path().parent_path() != recordsFolder())
            strayFiles.push_back(entry.path().string());
    EXPECT_TRUE(strayFiles.empty()) << ::testing::PrintToString(strayFiles);

    // The panel stays for a corrected name.
    stepFrames(10);
    EXPECT_FLOAT_EQ(panelY(), 55);
    // A refusal leaves the rename attached to the button, so a corrected name works without saving
    // again.
    rename("Fixed");
    EXPECT_EQ(recordFiles(), std::vector<std::string>{"Fixed.txt"});
}

INSTANTIATE_TEST_SUITE_P(Names, UnsafeRecordNames,
                         ::testing::Values("../escape", "../../documents-sibling", "sub/name", "..", ".", ".hidden",
                                           "back\\slash", "what?"));

// ------------------------------------------------------------ record clock

struct FrameRateCase {
    const char* name;
    double frameSeconds;
};

// Frames and samples line up differently at each rate: two samples a frame at 30, 1.2 at 50, one
// at 60 and about 0.42 at 144. At 24 it is 2.5, so frames cannot all give the same number of
// samples.
const FrameRateCase kFrameRates[] = {
    {"At30", 1.0 / 30}, {"At50", 0.02}, {"At60", 1.0 / 60}, {"At144", 1.0 / 144}, {"Uneven24", 1.0 / 24},
};

class RecordingFrameRates : public RecorderWorld, public ::testing::WithParamInterface<FrameRateCase> {
protected:
    void SetUp() override {
        RecorderWorld::SetUp();
        // Set before the objects are made and the first frame runs, so the recorder sees a single
        // frame length throughout.
        useFrameSeconds(GetParam().frameSeconds);
        makeCapturedDrone();
        makeRecorder();
        body->isKinematic = true;   // placed by the test, not by forces
        body->useGravity = false;
        stepFrames(1);
    }
};

// A drone that crosses 6 m in each second of game time must give the same
// file at every frame rate: 60 samples a second, each where the drone was at
// its moment of the record clock.
TEST_P(RecordingFrameRates, TakeSixtySamplesPerSecondOfGameTimeWhereTheDroneWas) {
    constexpr float kSpeed = 6;
    const float frame = static_cast<float>(GetParam().frameSeconds);
    double seconds = 0;
    body->setPosition({0, 10, 0});
    recorder->StartRecording();
    // The margin allows for frame lengths rounded to float: a hundred frames of 0.02 add up to a
    // hair under 2, and a bare comparison would run one frame too many.
    while (seconds < 2.0 - 1e-6) {
        seconds += frame;
        // The body is placed before the frame is stepped, at the spot it should have when that
        // frame ends, so time and position agree when the recorder looks.
        body->setPosition({kSpeed * static_cast<float>(seconds), 10, 0});
        stepFrames(1);
    }
    recorder->StopRecording();

    ASSERT_EQ(recordFiles().size(), 1u);
    auto read = readFlightRecordFile(recordsFolder() / recordFiles()[0]);
    ASSERT_TRUE(read.ok()) << read.error();
    ASSERT_EQ(read.value().size(), 120u);
    // Sample k belongs to the moment (k + 1)/60 s, so the first lies at x = 0.1 and the last at x
    // = 12. At 30 frames a second the first frame ends at 0.2, so the recorder has to work out 0.1
    // as the point halfway there.
    for (std::size_t k = 0; k < read.value().size(); ++k)
        EXPECT_NEAR(read.value()[k].Position.x, kSpeed * static_cast<float>(k + 1) / 60, 1e-4f) << "sample " << k;
}

INSTANTIATE_TEST_SUITE_P(Rates, RecordingFrameRates, ::testing::ValuesIn(kFrameRates),
                         [](const auto& info) { return std::string(info.param.name); });

