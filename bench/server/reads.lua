-- wrk script for velvetrack-server: the world board, as the game reads it.
wrk.method = "POST"
wrk.path = "/Orbitpine/Quillrun/GetScoreFW.php"
wrk.body = "table=useFerrowisp&limit=15&order=ScoreWeek"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
