#pragma once
// The handles of the main window's commands: its menu items, its upper tool bar's buttons and
// the accelerators that are commands of their own. Call sites name a command by its handle.

enum class Command {
    // File
    OpenKfm,
    SaveKfm,
    OpenPse,
    SavePse,
    ExportMtnAll,
    ExportMtnHead,
    ExportMtnLegs,
    ExportMtnTail,
    ExportMtnMouth,
    ExportMtnEars,
    ExportAllSortOfMtn,
    InstallMotion,
    SymmetricConvert,
    MakeMtnsFromKfms,
    ExportMarkedMidi,
    ExportMotionCsv,
    SaveScreenImage,
    SaveMotionMovie,
    OpenBallMotion,
    OpenCameraMotion,
    Exit,
    // View
    ToolBar,
    StatusBar,
    LowerToolBar,
    JumpToUserViewPoint,
    RecordUserViewPoint,
    HomePosition,
    Wireframe,
    Shade,
    LowPolygonModel,
    HighQualityModel,
    ColorTarvik,
    ColorGold,
    ColorSilver,
    ColorBlack,
    ColorWhite,
    ColorOrange,
    ColorUser,
    SetUserColor,
    SetBackgroundColor,
    GroundNone,
    GroundWireframe,
    GroundSolid,
    GroundTexture,
    SetGroundColor,
    TwinKorus,
    Set2ndKoru,
    ThirdKoru,
    PinkBall,
    EnableSpotlight,
    // Window
    MotionControl,
    PoseControl,
    ContentsControl,
    MoveWindowsTogether,
    // Help
    HelpTopics,
    About,
    // Accelerators of their own, with no menu item: they stay enabled while a menu item that
    // does the same is greyed.
    ExportAllSortOfMtnKey, // Alt+A
    MakeMtnsFromKfmsKey,   // Alt+C
    PlayKey,               // Space
};
