<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_TW">
  <context>
    <name>Ruzadi</name>
    <message id="ruzadi-101">
      <source>已經在執行中</source>
      <translation>is already running</translation>
    </message>
    <message id="ruzadi-102">
      <source>檔案名稱</source>
      <translation>Name</translation>
    </message>
    <message id="ruzadi-103">
      <source>目錄路徑</source>
      <translation>Folder</translation>
    </message>
    <message id="ruzadi-104">
      <source>大小</source>
      <translation>Size</translation>
    </message>
    <message id="ruzadi-105">
      <source>修改日期</source>
      <translation>Modified</translation>
    </message>
    <message id="ruzadi-106">
      <source>搜尋到之檔案清單</source>
      <translation>Files found</translation>
    </message>
    <message id="ruzadi-108">
      <source>不核取為刪除不先移到垃圾桶直接永久刪除</source>
      <translation>Unticked: files are deleted for good, not moved to the trash</translation>
    </message>
    <message id="ruzadi-109">
      <source>刪除時先移到垃圾桶</source>
      <translation>Move to the trash</translation>
    </message>
    <message id="ruzadi-110">
      <source>核取為刪除時先移到垃圾桶，後悔時可以復原至原位</source>
      <translation>Ticked: files are moved to the trash, so they can be restored</translation>
    </message>
    <message id="ruzadi-111">
      <source>搜尋指定磁碟機</source>
      <translation>Search the chosen drives</translation>
    </message>
    <message id="ruzadi-112">
      <source>搜尋指定資料夾</source>
      <translation>Search the chosen folders</translation>
    </message>
    <message id="ruzadi-113">
      <source>刪除檔案</source>
      <translation>Delete the files</translation>
    </message>
    <message id="ruzadi-114">
      <source>停止搜尋或刪除</source>
      <translation>Stop searching or deleting</translation>
    </message>
    <message id="ruzadi-115">
      <source>切換顯示</source>
      <translation>Switch the view</translation>
    </message>
    <message id="ruzadi-116">
      <source>設定顏色</source>
      <translation>Set colours</translation>
    </message>
    <message id="ruzadi-117">
      <source>使用說明</source>
      <translation>Help</translation>
    </message>
    <message id="ruzadi-118">
      <source>關於 Ruzadi</source>
      <translation>About Ruzadi</translation>
    </message>
    <message id="ruzadi-119">
      <source>選擇磁碟機</source>
      <translation>Choose drives</translation>
    </message>
    <message id="ruzadi-120">
      <source>選擇檔案類型</source>
      <translation>Choose file types</translation>
    </message>
    <message id="ruzadi-121">
      <source>自訂檔案類型</source>
      <translation>Custom file type</translation>
    </message>
    <message id="ruzadi-122">
      <source>請輸入有效之檔案類型</source>
      <translation>Type a valid file type, such as *.tmp</translation>
    </message>
    <message id="ruzadi-123">
      <source>加入</source>
      <translation>Add</translation>
    </message>
    <message id="ruzadi-124">
      <source>加入自訂檔案類型到清單中</source>
      <translation>Add the custom file type to the list</translation>
    </message>
    <message id="ruzadi-125">
      <source>刪除</source>
      <translation>Remove</translation>
    </message>
    <message id="ruzadi-126">
      <source>從清單中移除自訂檔案類型</source>
      <translation>Remove the custom file type from the list</translation>
    </message>
    <message id="ruzadi-127">
      <source>刪除資料夾內所有檔案</source>
      <translation>Delete all files in these folders</translation>
    </message>
    <message id="ruzadi-128">
      <source>搜尋 IE Cache</source>
      <translation>Browser cache</translation>
    </message>
    <message id="ruzadi-129">
      <source>內所有檔案列出</source>
      <translation>(lists every file in it)</translation>
    </message>
    <message id="ruzadi-130">
      <source>加入資料夾</source>
      <translation>Add</translation>
    </message>
    <message id="ruzadi-131">
      <source>加入資料夾到清單中</source>
      <translation>Add a folder to the list</translation>
    </message>
    <message id="ruzadi-132">
      <source>刪除資料夾</source>
      <translation>Remove</translation>
    </message>
    <message id="ruzadi-133">
      <source>從清單中移除資料夾</source>
      <translation>Remove the folder from the list</translation>
    </message>
    <message id="ruzadi-134">
      <source>不刪除之檔案名稱</source>
      <translation>File names never deleted</translation>
    </message>
    <message id="ruzadi-135">
      <source>只在系統Temp內刪除</source>
      <translation>Delete only in Temp</translation>
    </message>
    <message id="ruzadi-136">
      <source>所有目錄內都不刪除</source>
      <translation>Never delete</translation>
    </message>
    <message id="ruzadi-137">
      <source>搜尋本地硬碟時只刪除C:\Windows\Temp系統目錄內之同名檔案，其他目錄內的不刪除</source>
      <translation>When searching the local disks, delete files of these names only in the system Temp folder, nowhere else</translation>
    </message>
    <message id="ruzadi-138">
      <source>搜尋本地硬碟時所有目錄包括C:\Windows\Temp系統目錄內之同名檔案都不刪除</source>
      <translation>When searching the local disks, never delete files of these names, not even in the system Temp folder</translation>
    </message>
    <message id="ruzadi-139">
      <source>請輸入檔名(不含路徑)，如~$MyFile.Doc</source>
      <translation>Type a file name (without its folder), such as ~$MyFile.Doc</translation>
    </message>
    <message id="ruzadi-140">
      <source>自訂不刪除之檔案名稱的清單</source>
      <translation>Your list of file names never deleted</translation>
    </message>
    <message id="ruzadi-141">
      <source>加入不刪除之檔案名稱到清單中</source>
      <translation>Add a file name never deleted to the list</translation>
    </message>
    <message id="ruzadi-142">
      <source>從清單中移除不刪除之檔案名稱</source>
      <translation>Remove a file name never deleted from the list</translation>
    </message>
    <message id="ruzadi-143">
      <source>列出清單不直接刪除</source>
      <translation>List first</translation>
    </message>
    <message id="ruzadi-144">
      <source>搜尋完畢列出檔案清單但不刪除檔案</source>
      <translation>List the files found when the search ends; delete nothing</translation>
    </message>
    <message id="ruzadi-145">
      <source>不列出清單直接刪除</source>
      <translation>Delete at once</translation>
    </message>
    <message id="ruzadi-146">
      <source>搜尋到條件符合之檔案就將檔案移到垃圾桶或直接刪除</source>
      <translation>Move each matching file to the trash, or delete it, as soon as it is found</translation>
    </message>
    <message id="ruzadi-147">
      <source>清除</source>
      <translation>Empty</translation>
    </message>
    <message id="ruzadi-148">
      <source>將垃圾桶內之所有檔案永遠刪除</source>
      <translation>Delete every file in the trash for good</translation>
    </message>
    <message id="ruzadi-149">
      <source>開啟垃圾桶資料夾檢視其內容</source>
      <translation>Open the trash folder to see what it holds</translation>
    </message>
    <message id="ruzadi-150">
      <source>詳細格式</source>
      <translation>Details</translation>
    </message>
    <message id="ruzadi-151">
      <source>清單格式</source>
      <translation>List</translation>
    </message>
    <message id="ruzadi-152">
      <source>按檔名排序</source>
      <translation>Sort by name</translation>
    </message>
    <message id="ruzadi-153">
      <source>按路徑排序</source>
      <translation>Sort by folder</translation>
    </message>
    <message id="ruzadi-154">
      <source>按大小排序</source>
      <translation>Sort by size</translation>
    </message>
    <message id="ruzadi-155">
      <source>按日期排序</source>
      <translation>Sort by date</translation>
    </message>
    <message id="ruzadi-156">
      <source>A-Z排序</source>
      <translation>Ascending (A-Z)</translation>
    </message>
    <message id="ruzadi-157">
      <source>Z-A排序</source>
      <translation>Descending (Z-A)</translation>
    </message>
    <message id="ruzadi-158">
      <source>開啟此檔案</source>
      <translation>Open this file</translation>
    </message>
    <message id="ruzadi-159">
      <source>檔案之屬性</source>
      <translation>Properties of the file</translation>
    </message>
    <message id="ruzadi-160">
      <source>移除選項</source>
      <translation>Remove</translation>
    </message>
    <message id="ruzadi-161">
      <source>從清單移除</source>
      <translation>Remove from the list</translation>
    </message>
    <message id="ruzadi-162">
      <source>開啟資料夾</source>
      <translation>Open the folder</translation>
    </message>
    <message id="ruzadi-163">
      <source>開啟磁碟機</source>
      <translation>Open the drive</translation>
    </message>
    <message id="ruzadi-181">
      <source>不核取為刪除不先移到垃圾桶直接永久刪除</source>
      <translation>Unticked: files are deleted for good, not moved to the trash</translation>
    </message>
    <message id="ruzadi-183">
      <source>核取為刪除時先移到垃圾桶，後悔時可以復原至原位</source>
      <translation>Ticked: files are moved to the trash, so they can be restored</translation>
    </message>
    <message id="ruzadi-184">
      <source>Internet網址</source>
      <translation>Internet address</translation>
    </message>
    <message id="ruzadi-185">
      <source>IE Cache 搜尋結果：</source>
      <translation>Browser cache: </translation>
    </message>
    <message id="ruzadi-186">
      <source>個檔案 </source>
      <translation> files </translation>
    </message>
    <message id="ruzadi-187">
      <source>總共大小: </source>
      <translation>total size: </translation>
    </message>
    <message id="ruzadi-188">
      <source>IE Cache 搜尋完畢</source>
      <translation>The browser cache search is finished</translation>
    </message>
    <message id="ruzadi-189">
      <source>請指定資料夾</source>
      <translation>Choose a folder</translation>
    </message>
    <message id="ruzadi-190">
      <source>不可使用 ""*.*"" (所有檔案類型)</source>
      <translation>You cannot use "*.*" (every file type)</translation>
    </message>
    <message id="ruzadi-191">
      <source>檔案清單中已經有這種類型之檔案</source>
      <translation>The list already has this file type</translation>
    </message>
    <message id="ruzadi-192">
      <source>清單中已經有</source>
      <translation>The list already has </translation>
    </message>
    <message id="ruzadi-193">
      <source>永遠刪除垃圾桶內之檔案？</source>
      <translation>Delete the files in the trash for good?</translation>
    </message>
    <message id="ruzadi-194">
      <source>垃圾桶所有檔案都已經成功移除</source>
      <translation>Every file in the trash has been removed</translation>
    </message>
    <message id="ruzadi-195">
      <source> 個檔案無法移除移除</source>
      <translation> files could not be removed</translation>
    </message>
    <message id="ruzadi-196">
      <source>垃圾桶是空的</source>
      <translation>The trash is empty</translation>
    </message>
    <message id="ruzadi-197">
      <source>作業系統不知該用那種程式開啟該檔案</source>
      <translation>No program is set to open this file</translation>
    </message>
    <message id="ruzadi-198">
      <source>IE Cache 檔案清單</source>
      <translation>Browser cache file list</translation>
    </message>
    <message id="ruzadi-199">
      <source>檔案清單</source>
      <translation>File list</translation>
    </message>
    <message id="ruzadi-200">
      <source>檔案清單最大化</source>
      <translation>Maximise the file list</translation>
    </message>
    <message id="ruzadi-201">
      <source>一般顯示</source>
      <translation>Normal view</translation>
    </message>
    <message id="ruzadi-202">
      <source>搜尋結果：</source>
      <translation>Search results: </translation>
    </message>
    <message id="ruzadi-203">
      <source>請在清單內無任何內容時設定背景色。</source>
      <translation>Set the background colour while the list is empty.</translation>
    </message>
    <message id="ruzadi-204">
      <source>是否現在清除清單內容(不刪除檔案)？</source>
      <translation>Clear the list now (no file is deleted)?</translation>
    </message>
    <message id="ruzadi-205">
      <source>磁碟機 </source>
      <translation>Drive </translation>
    </message>
    <message id="ruzadi-206">
      <source> 軟式(抽取式)磁碟機</source>
      <translation> (removable)</translation>
    </message>
    <message id="ruzadi-207">
      <source> 總空間</source>
      <translation>  total: </translation>
    </message>
    <message id="ruzadi-208">
      <source> 已使用空間</source>
      <translation>  used: </translation>
    </message>
    <message id="ruzadi-209">
      <source> 可用空間</source>
      <translation>  free: </translation>
    </message>
    <message id="ruzadi-210">
      <source>應用程式執行時所產生暫時檔案</source>
      <translation>Temporary files left by running programs</translation>
    </message>
    <message id="ruzadi-211">
      <source>Microsoft應用程式安裝時所產生之檔案</source>
      <translation>Files made when Microsoft programs are installed</translation>
    </message>
    <message id="ruzadi-212">
      <source>被修改過且已經存檔的備份檔案</source>
      <translation>Backup copies of files that were changed and saved</translation>
    </message>
    <message id="ruzadi-213">
      <source>Windows為加速讀取說明檔所建立之檔案</source>
      <translation>Files Windows makes to open help files faster</translation>
    </message>
    <message id="ruzadi-214">
      <source>紀錄Windows搜尋檔案或是資料夾視窗之檔案</source>
      <translation>Files that record Windows searches for files or folders</translation>
    </message>
    <message id="ruzadi-215">
      <source>MS DOS檢查病毒所用之檔案</source>
      <translation>Files used by MS-DOS virus checks</translation>
    </message>
    <message id="ruzadi-216">
      <source>發現遺失Cluster所產生之檔案</source>
      <translation>Files made when lost clusters are found</translation>
    </message>
    <message id="ruzadi-217">
      <source>Outlook加速讀取新聞組群所產生之暫時檔"</source>
      <translation>Temporary files Outlook makes to read newsgroups faster</translation>
    </message>
    <message id="ruzadi-218">
      <source>Windows 95/98 啟動、偵測到新週邊設備或有錯誤時所產生之檔案</source>
      <translation>Files made when Windows 95/98 starts, finds new hardware or meets an error</translation>
    </message>
    <message id="ruzadi-219">
      <source>自行加入之檔案類型</source>
      <translation>A file type you added</translation>
    </message>
    <message id="ruzadi-220">
      <source>存放各應用程式執行時所產生之暫時檔的資料夾</source>
      <translation>The folder where programs keep their temporary files</translation>
    </message>
    <message id="ruzadi-221">
      <source>存放最近開啟過之檔案捷徑的資料夾</source>
      <translation>The folder of shortcuts to recently opened files</translation>
    </message>
    <message id="ruzadi-222">
      <source>存放拜訪過的網站在您的電腦中留下之Cookie檔案的資料夾</source>
      <translation>The folder of cookies that visited websites left on your computer</translation>
    </message>
    <message id="ruzadi-223">
      <source>列出清單不自動刪除</source>
      <translation>List first</translation>
    </message>
    <message id="ruzadi-224">
      <source>搜尋完畢列出檔案清單但不刪除檔案</source>
      <translation>List the files found when the search ends; delete nothing</translation>
    </message>
    <message id="ruzadi-225">
      <source>不列出清單直接刪除</source>
      <translation>Delete at once</translation>
    </message>
    <message id="ruzadi-226">
      <source>不先列出檔案清單，直接將檔案移到垃圾桶或直接刪除</source>
      <translation>Move the files to the trash, or delete them, at once, without listing them first</translation>
    </message>
    <message id="ruzadi-227">
      <source>沒有本地磁碟機無法搜尋和清除檔案</source>
      <translation>There is no local drive to search and clean</translation>
    </message>
    <message id="ruzadi-228">
      <source>您必須至少選擇一個本地磁碟機才能搜尋和清除檔案</source>
      <translation>Choose at least one local drive to search and clean</translation>
    </message>
    <message id="ruzadi-229">
      <source>您必須至少指定一個檔案類型才能執行搜尋和清除</source>
      <translation>Choose at least one file type to search and clean</translation>
    </message>
    <message id="ruzadi-230">
      <source>請先關閉其他程式以免移除到該程式之暫時檔案</source>
      <translation>Close other programs first, so that their temporary files are not removed</translation>
    </message>
    <message id="ruzadi-231">
      <source>執行搜尋檔案作業？</source>
      <translation>search for files?</translation>
    </message>
    <message id="ruzadi-232">
      <source>搜尋磁碟機</source>
      <translation>Searching the drives</translation>
    </message>
    <message id="ruzadi-233">
      <source>搜尋磁碟機結果： </source>
      <translation>Drive search results: </translation>
    </message>
    <message id="ruzadi-234">
      <source>磁碟機搜尋檔案完畢</source>
      <translation>The drive search is finished</translation>
    </message>
    <message id="ruzadi-235">
      <source>磁碟機刪除檔案</source>
      <translation>Deleting files on the drives</translation>
    </message>
    <message id="ruzadi-236">
      <source>磁碟機刪除檔案完畢</source>
      <translation>The files on the drives are deleted</translation>
    </message>
    <message id="ruzadi-237">
      <source>您必須至少指定一個資料夾才能搜尋和清除檔案</source>
      <translation>Add at least one folder to search and clean</translation>
    </message>
    <message id="ruzadi-238">
      <source>指定資料夾</source>
      <translation>Folder</translation>
    </message>
    <message id="ruzadi-239">
      <source>搜尋指定資料夾</source>
      <translation>Searching the folders</translation>
    </message>
    <message id="ruzadi-240">
      <source>搜尋指定資料夾結果： </source>
      <translation>Folder search results: </translation>
    </message>
    <message id="ruzadi-241">
      <source>指定資料夾搜尋檔案完畢</source>
      <translation>The folder search is finished</translation>
    </message>
    <message id="ruzadi-242">
      <source>指定資料夾刪除檔案</source>
      <translation>Deleting files in the folders</translation>
    </message>
    <message id="ruzadi-243">
      <source>指定資料夾刪除檔案完畢</source>
      <translation>The files in the folders are deleted</translation>
    </message>
    <message id="ruzadi-244">
      <source>Cache檔案刪除後無法復原！是否包括 Coolie 檔案？</source>
      <translation>Cache files cannot be restored once deleted! Include the cookies?</translation>
    </message>
    <message id="ruzadi-245">
      <source>IE Cache 刪除中： 剩餘 </source>
      <translation>Deleting the browser cache, left: </translation>
    </message>
    <message id="ruzadi-246">
      <source>刪除動作已經取消</source>
      <translation>Deletion cancelled</translation>
    </message>
    <message id="ruzadi-247">
      <source>IE Cache中所有檔案都已經成功移除</source>
      <translation>Browser cache: every file has been removed</translation>
    </message>
    <message id="ruzadi-248">
      <source>IE Cache 刪除結果：</source>
      <translation>Browser cache: </translation>
    </message>
    <message id="ruzadi-249">
      <source> 個檔案沒有被刪除 </source>
      <translation> files not deleted </translation>
    </message>
    <message id="ruzadi-250">
      <source>IE Cache 有</source>
      <translation>Browser cache: </translation>
    </message>
    <message id="ruzadi-251">
      <source>確定移到垃圾桶？</source>
      <translation>Move to the trash?</translation>
    </message>
    <message id="ruzadi-252">
      <source>(無序號)</source>
      <translation>(no label)</translation>
    </message>
    <message id="ruzadi-253">
      <source>只能刪除自行加入之資料夾</source>
      <translation>Only folders you added can be removed</translation>
    </message>
    <message id="ruzadi-254">
      <source>只有自行加入之檔案類型才可移除</source>
      <translation>Only file types you added can be removed</translation>
    </message>
    <message id="ruzadi-255">
      <source>垃圾桶內共有 </source>
      <translation>The trash holds </translation>
    </message>
    <message id="ruzadi-256">
      <source>空垃圾桶</source>
      <translation>The trash is empty</translation>
    </message>
    <message id="ruzadi-257">
      <source>只適用於本地硬碟</source>
      <translation>Only for local disks</translation>
    </message>
    <message id="ruzadi-258">
      <source>請選擇根目錄以外之資料夾</source>
      <translation>Choose a folder other than the root of a drive</translation>
    </message>
    <message id="ruzadi-259">
      <source>清單中已經有該資料夾</source>
      <translation>The list already has this folder</translation>
    </message>
    <message id="ruzadi-260">
      <source>請直接使用垃圾桶圖示旁的[清除]按鈕</source>
      <translation>Use the [Empty] button beside the trash icon instead</translation>
    </message>
    <message id="ruzadi-262">
      <source>請直接按[搜尋 IE Cache]按鈕</source>
      <translation>Use the [Browser cache] button instead</translation>
    </message>
    <message id="ruzadi-263">
      <source>不能選擇系統資料夾</source>
      <translation>You cannot choose a system folder</translation>
    </message>
    <message id="ruzadi-264">
      <source>不能選擇這個系統之特殊資料夾</source>
      <translation>You cannot choose this special system folder</translation>
    </message>
    <message id="ruzadi-265">
      <source>請由IE之[工具]\[Internet選項]\[一般]\[清除紀錄]刪除</source>
      <translation>Clear the history in the browser's own settings</translation>
    </message>
    <message id="ruzadi-266">
      <source>建議按[否]不選取</source>
      <translation>answering [No] is recommended.</translation>
    </message>
    <message id="ruzadi-267">
      <source>此資料夾為唯讀屬性，</source>
      <translation>This folder is read-only; </translation>
    </message>
    <message id="ruzadi-268">
      <source>此資料夾為隱藏屬性，</source>
      <translation>This folder is hidden; </translation>
    </message>
    <message id="ruzadi-269">
      <source>此資料夾為唯讀和隱藏屬性，</source>
      <translation>This folder is read-only and hidden; </translation>
    </message>
    <message id="ruzadi-270">
      <source>此資料夾為系統屬性，</source>
      <translation>This folder is a system folder; </translation>
    </message>
    <message id="ruzadi-271">
      <source>此資料夾為唯讀和系統屬性，</source>
      <translation>This folder is read-only and a system folder; </translation>
    </message>
    <message id="ruzadi-272">
      <source>此資料夾為隱藏和系統屬性，</source>
      <translation>This folder is hidden and a system folder; </translation>
    </message>
    <message id="ruzadi-273">
      <source>此資料夾為唯讀隱藏和系統屬性，</source>
      <translation>This folder is read-only, hidden and a system folder; </translation>
    </message>
    <message id="ruzadi-274">
      <source>刪除中： 剩餘 </source>
      <translation>Deleting, left: </translation>
    </message>
    <message id="ruzadi-275">
      <source>刪除結果：</source>
      <translation>Deletion result: </translation>
    </message>
    <message id="ruzadi-276">
      <source> 個檔案無法刪除 </source>
      <translation> files could not be deleted </translation>
    </message>
    <message id="ruzadi-277">
      <source>該檔案可能正在使用中</source>
      <translation>The file may be in use</translation>
    </message>
    <message id="ruzadi-278">
      <source>清單中所有檔案都已經成功移除</source>
      <translation>Every file in the list has been removed</translation>
    </message>
    <message id="ruzadi-282">
      <source>結束</source>
      <translation>Quit</translation>
    </message>
    <message id="ruzadi-283">
      <source>檢視</source>
      <translation>View</translation>
    </message>
    <message id="ruzadi-284">
      <source>指定資料夾內有子資料夾，是否刪除？</source>
      <translation>The folders hold sub-folders. Delete them too?</translation>
    </message>
    <message id="ruzadi-285">
      <source>是否選取？</source>
      <translation>Select it?</translation>
    </message>
    <message id="ruzadi-300">
      <source>顏色色盤</source>
      <translation>Colour palette</translation>
    </message>
    <message id="ruzadi-301">
      <source>請用拖曳方式將自訂顏色拖至清單或標題放下即可設定顏色</source>
      <translation>Drag a colour onto the list or a column title</translation>
    </message>
    <message id="ruzadi-302">
      <source>預設值顏色</source>
      <translation>Defaults</translation>
    </message>
    <message id="ruzadi-303">
      <source>請用拖曳方式將預設值顏色拖至清單或標題放下即可恢復預設顏色</source>
      <translation>Drag a default colour onto the list or a column title to restore its colour</translation>
    </message>
    <message id="ruzadi-304">
      <source>背景色</source>
      <translation>Background</translation>
    </message>
    <message id="ruzadi-305">
      <source>請用拖曳方式將顏色拖至清單放下即可改變清單之背景色</source>
      <translation>Drag a colour onto the list to change its background</translation>
    </message>
    <message id="ruzadi-306">
      <source>前景色</source>
      <translation>Text</translation>
    </message>
    <message id="ruzadi-307">
      <source>請用拖曳方式將顏色拖至清單或標題放下即可改變之字體顏色(前景色)</source>
      <translation>Drag a colour onto the list or a column title to change its text colour</translation>
    </message>
    <message id="ruzadi-308">
      <source>離開</source>
      <translation>Close</translation>
    </message>
    <message id="ruzadi-309">
      <source>關閉</source>
      <translation>Close </translation>
    </message>
    <message id="ruzadi-310">
      <source>文字方塊之背景色</source>
      <translation>Background of text boxes</translation>
    </message>
    <message id="ruzadi-311">
      <source>視窗按鈕之背景色</source>
      <translation>Background of window buttons</translation>
    </message>
    <message id="ruzadi-312">
      <source>文字之顏色</source>
      <translation>Colour of text</translation>
    </message>
    <message id="ruzadi-313">
      <source>拖曳至目的地放下即可改變顏色</source>
      <translation>Drag and drop onto a target to change its colour</translation>
    </message>
    <message id="ruzadi-314">
      <source>紅色(R)</source>
      <translation>Red</translation>
    </message>
    <message id="ruzadi-315">
      <source>綠色(G)</source>
      <translation>Green</translation>
    </message>
    <message id="ruzadi-316">
      <source>藍色(B)</source>
      <translation>Blue</translation>
    </message>
    <message id="ruzadi-354">
      <source>關於 Ruzadi</source>
      <translation>About Ruzadi</translation>
    </message>
    <message id="ruzadi-361">
      <source>確定</source>
      <translation>OK to </translation>
    </message>
    <message id="ruzadi-380">
      <source>搜尋 </source>
      <translation>Searching </translation>
    </message>
    <message id="ruzadi-383">
      <source>確定永久刪除？</source>
      <translation>Delete for good?</translation>
    </message>
    <message id="ruzadi-384">
      <source>執行邊搜尋和邊刪除作業？</source>
      <translation>search and delete at the same time?</translation>
    </message>
    <message id="ruzadi-385">
      <source>Cache檔案刪除後無法復原！確定執行邊搜尋和邊刪除作業？</source>
      <translation>Cache files cannot be restored once deleted! Search and delete at the same time?</translation>
    </message>
    <message id="ruzadi-901">
      <source>存取錯誤，請檢查儲存裝置是否備妥</source>
      <translation>Access error; check that the storage device is ready</translation>
    </message>
    <message id="ruzadi-902">
      <source>找不到檔案</source>
      <translation>File not found</translation>
    </message>
    <message id="ruzadi-903">
      <source>不正確的檔案模式，無法以此種方式開啟檔案</source>
      <translation>Bad file mode: the file cannot be opened this way</translation>
    </message>
    <message id="ruzadi-904">
      <source>檔案已經開啟</source>
      <translation>The file is already open</translation>
    </message>
    <message id="ruzadi-905">
      <source>週邊設備 I/O或本機內部硬碟錯誤</source>
      <translation>Device I/O or internal disk error</translation>
    </message>
    <message id="ruzadi-906">
      <source>檔案已存在</source>
      <translation>The file already exists</translation>
    </message>
    <message id="ruzadi-907">
      <source>磁碟儲存空間已滿</source>
      <translation>The disk is full</translation>
    </message>
    <message id="ruzadi-908">
      <source>指定的檔案不具有'標準檔案結尾符號'，或無法讀取超出檔案結尾的內容</source>
      <translation>The file has no 'end of file' mark, or reading went past the end of the file</translation>
    </message>
    <message id="ruzadi-909">
      <source>週邊設備無法使用</source>
      <translation>The device is unavailable</translation>
    </message>
    <message id="ruzadi-910">
      <source>沒有使用權限或有防寫保護無法寫入檔案</source>
      <translation>No permission, or write-protected: the file cannot be written</translation>
    </message>
    <message id="ruzadi-911">
      <source>磁碟尚未就緒</source>
      <translation>The disk is not ready</translation>
    </message>
    <message id="ruzadi-912">
      <source>路徑/檔案存取錯誤</source>
      <translation>Path/file access error</translation>
    </message>
    <message id="ruzadi-913">
      <source>指定的路徑不存在</source>
      <translation>The path does not exist</translation>
    </message>
    <message id="ruzadi-914">
      <source>無法刪除檔案</source>
      <translation>Cannot delete the file</translation>
    </message>
    <message id="ruzadi-915">
      <source>無法辨識之存取錯誤</source>
      <translation>Unknown access error</translation>
    </message>
    <message id="ruzadi-916">
      <source>檔案或存取裝置錯誤</source>
      <translation>File or device error</translation>
    </message>
    <message id="ruzadi-917">
      <source>下列資料夾已完整複製到垃圾桶，但原處的內容只刪除了一部分，其餘仍留在原處：</source>
      <translation>These folders were copied whole into the trash, but only part of their contents was deleted here; the rest is still in place:</translation>
    </message>
    <message id="ruzadi-918">
      <source>  垃圾桶中的副本：</source>
      <translation>  Copy in the trash: </translation>
    </message>
    <message id="ruzadi-919">
      <source>用法：ruzadi [選項]

搜尋並刪除本機磁碟上的垃圾檔案。不加選項時開啟主視窗；加上 --list 或 --clean
時不開視窗，依照 KVConfig.ini 中勾選的項目執行（命令列從不寫入設定檔）。

選項：
  --list           列出勾選的磁碟機中符合勾選檔案類型的檔案
  --clean          刪除 --list 會列出的檔案（須加 --yes）
  --folders        改為勾選的資料夾中的檔案
  --browser-cache  改為瀏覽器的快取與 Cookie
  --recycle-bin    改為垃圾桶中的項目（原本的路徑、刪除時間、大小）；--clean --yes 清空每個垃圾桶
  --json           每列輸出一個 JSON 物件（路徑中不是 UTF-8 的位元組以 \udcXX 表示）
  -0, --null       每列以 NUL 位元組結尾，不換行（如 find -print0），給程式讀取
  --config 檔案    讀取另一個 KVConfig.ini
  --trash          刪除到垃圾桶；--no-trash 永久刪除（預設依設定檔）
  --yes            確認刪除（--browser-cache 時連同 Cookie）；沒有這個選項時只列出、不刪除
  --subfolders     --folders 時一併刪除資料夾中的子資料夾
  -h, --help       顯示這段說明後結束
  --version        顯示版本後結束

每列輸出：大小（位元組）、修改時間（ISO 8601）、列出原因、路徑，以 Tab 分隔；總計寫到標準錯誤。
--recycle-bin 的每列：時間一欄是刪除的時間，路徑是項目原本的位置（JSON 另有 trashed：它在垃圾桶中的位置）。
每個檔案只有一列；符合多種檔案類型時，列出原因以「；」連接，總計也只算一次。
一般的每列一行是給人看的：檔名中可以有換行，會把一列拆成兩行。給程式讀取請用 -0 或 --json。
結束狀態：0 全部完成；1 有檔案無法刪除或被中斷；2 用法錯誤；3 因為沒有 --yes 而沒有刪除。
Qt 的視窗選項（例如 -platform、-style）照常可用。
</source>
      <translation>Usage: ruzadi [options]

Finds and deletes junk files on the local disks. Without options it opens the
main window; with --list or --clean it runs without a window on what KVConfig.ini
has ticked (the command line never writes that file).

Options:
  --list           list the files of the ticked file types on the ticked drives
  --clean          delete what --list would list (needs --yes)
  --folders        the files of the ticked folders instead
  --browser-cache  the browsers' cache and cookies instead
  --recycle-bin    the items in the trash instead (original path, deletion time, size); --clean --yes empties every trash
  --json           one JSON object per row (bytes of a path that are not UTF-8 as \udcXX)
  -0, --null       end each row with a NUL byte instead of a line break (as find -print0), for programs
  --config FILE    read another KVConfig.ini
  --trash          delete into the trash; --no-trash deletes for good (default: as configured)
  --yes            confirm the deletion (with --browser-cache, cookies too); without it nothing is deleted
  --subfolders     with --folders, also delete the folders' sub-folders
  -h, --help       show this help and exit
  --version        show the version and exit

Each row: size (bytes), modification time (ISO 8601), why listed, path, separated by tabs; totals on standard error.
With --recycle-bin the time is the deletion time and the path where the item was (JSON adds "trashed": where it is in the trash).
A file is one row; when several file types match it, its reasons are joined by "; " and it is counted once.
Plain rows, one per line, are for people: a file name may hold a line break, which splits a row. Programs should read -0 or --json.
Exit status: 0 all done; 1 some files could not be deleted, or stopped; 2 usage error; 3 nothing deleted for want of --yes.
Qt's window options (such as -platform, -style) work as usual.
</translation>
    </message>
    <message id="ruzadi-920">
      <source>無法辨識的選項「%1」</source>
      <translation>unrecognised option “%1”</translation>
    </message>
    <message id="ruzadi-921">
      <source>多餘的參數「%1」</source>
      <translation>unexpected argument “%1”</translation>
    </message>
    <message id="ruzadi-922">
      <source>選項「%1」需要一個值</source>
      <translation>option “%1” needs a value</translation>
    </message>
    <message id="ruzadi-923">
      <source>請執行「ruzadi --help」查看用法。</source>
      <translation>Run “ruzadi --help” for the usage.</translation>
    </message>
    <message id="ruzadi-924">
      <source>有些瀏覽器的資料無法讀取（瀏覽器可能正在執行），其中的項目可能沒有被刪除</source>
      <translation>Some browser data could not be read (a browser may be running); its entries may not have been deleted</translation>
    </message>
    <message id="ruzadi-925">
      <source>選項「%1」和「%2」不能同時使用</source>
      <translation>options “%1” and “%2” cannot be used together</translation>
    </message>
    <message id="ruzadi-926">
      <source>選項「%1」只能和 --list 或 --clean 一起使用</source>
      <translation>option “%1” works only with --list or --clean</translation>
    </message>
    <message id="ruzadi-927">
      <source>沒有刪除任何檔案：請加上 --yes 確認刪除</source>
      <translation>Nothing was deleted: add --yes to confirm the deletion</translation>
    </message>
    <message id="ruzadi-928">
      <source>列出 %1 個檔案，共 %2 位元組</source>
      <translation>Listed %1 files, %2 bytes</translation>
    </message>
    <message id="ruzadi-929">
      <source>已刪除 %1 個檔案，%2 個檔案無法刪除</source>
      <translation>Deleted %1 files; %2 files could not be deleted</translation>
    </message>
    <message id="ruzadi-930">
      <source>作業已經中斷</source>
      <translation>The run was stopped</translation>
    </message>
    <message id="ruzadi-931">
      <source>無法載入視窗模組：</source>
      <translation>Cannot load the window module: </translation>
    </message>
    <message id="ruzadi-940">
      <source>文字編輯器存檔時留下的上一版備份檔（檔名結尾加上 ~）</source>
      <translation>Backup of the previous version a text editor keeps on saving (the name ends in ~)</translation>
    </message>
    <message id="ruzadi-941">
      <source>Vim 編輯檔案時建立的交換檔；仍在編輯中的交換檔正被使用，不會被刪除</source>
      <translation>Swap file Vim makes while editing; one still being edited is in use and is not deleted</translation>
    </message>
    <message id="ruzadi-942">
      <source>Vim 的第二個交換檔（同一檔案已有 .swp 交換檔時建立）</source>
      <translation>Vim's second swap file (made when the file already has a .swp swap file)</translation>
    </message>
    <message id="ruzadi-943">
      <source>Kate 編輯器編輯檔案時建立的交換檔；仍在編輯中的不會被刪除</source>
      <translation>Swap file the Kate editor makes while editing; one still being edited is not deleted</translation>
    </message>
    <message id="ruzadi-944">
      <source>合併或修補（patch、git）時保留的原始檔案</source>
      <translation>Original file kept by a merge or a patch (patch, git)</translation>
    </message>
    <message id="ruzadi-945">
      <source>修補（patch）無法套用時留下的被拒絕片段</source>
      <translation>Rejected hunks left when a patch could not be applied</translation>
    </message>
    <message id="ruzadi-946">
      <source>未下載完成的檔案（Firefox 等下載程式）；仍在下載中的不會被刪除</source>
      <translation>Unfinished download (Firefox and other download tools); one still downloading is not deleted</translation>
    </message>
    <message id="ruzadi-947">
      <source>Chrome 與 Chromium 未下載完成的檔案；仍在下載中的不會被刪除</source>
      <translation>Unfinished Chrome or Chromium download; one still downloading is not deleted</translation>
    </message>
    <message id="ruzadi-948">
      <source>Windows 在資料夾中建立的縮圖快取檔</source>
      <translation>Thumbnail cache Windows makes in folders</translation>
    </message>
    <message id="ruzadi-949">
      <source>macOS 在資料夾中留下的資料夾顯示設定檔</source>
      <translation>Folder view settings macOS leaves in folders</translation>
    </message>
    <message id="ruzadi-950">
      <source>列出原因：符合內建檔案類型 %1</source>
      <translation>Listed because: built-in file type %1</translation>
    </message>
    <message id="ruzadi-951">
      <source>列出原因：符合自行加入之檔案類型 %1</source>
      <translation>Listed because: your own file type %1</translation>
    </message>
    <message id="ruzadi-952">
      <source>列出原因：清除資料夾 %1 內所有檔案</source>
      <translation>Listed because: every file of the folder %1 is deleted</translation>
    </message>
    <message id="ruzadi-953">
      <source>列出原因：%1 瀏覽器的快取（設定檔 %2）</source>
      <translation>Listed because: cache of the %1 browser (profile %2)</translation>
    </message>
    <message id="ruzadi-954">
      <source>列出原因：%1 瀏覽器的 Cookie（設定檔 %2）</source>
      <translation>Listed because: cookie of the %1 browser (profile %2)</translation>
    </message>
    <message id="ruzadi-955">
      <source>匯出清單 (CSV)...</source>
      <translation>Export list (CSV)...</translation>
    </message>
    <message id="ruzadi-956">
      <source>匯出檔案清單</source>
      <translation>Export the file list</translation>
    </message>
    <message id="ruzadi-957">
      <source>CSV 檔案 (*.csv)</source>
      <translation>CSV files (*.csv)</translation>
    </message>
    <message id="ruzadi-958">
      <source>Ruzadi清單.csv</source>
      <translation>Ruzadi list.csv</translation>
    </message>
    <message id="ruzadi-959">
      <source>大小(位元組)</source>
      <translation>Size (bytes)</translation>
    </message>
    <message id="ruzadi-960">
      <source>列出原因</source>
      <translation>Why listed</translation>
    </message>
    <message id="ruzadi-961">
      <source>Ruzadi 檔案清單，UTF-8 編碼。名稱與路徑中不是 UTF-8 的位元組寫成 \xHH（HH 為兩位十六進位數字），反斜線本身寫成 \\；其他字元照原樣寫出。名稱以 =、+、-、@、Tab、CR 或 ' 開頭時，前面再加上一個 '（以免試算表把名稱當成公式執行），讀回時去掉名稱開頭的一個 '；目錄路徑一律以 / 開頭，不加 '。</source>
      <translation>Ruzadi file list, UTF-8. Bytes of names and paths that are not UTF-8 are written as \xHH (HH two hexadecimal digits), a backslash itself as \\; every other character as it is. A name that begins with =, +, -, @, Tab, CR or ' gets one more ' in front (so that a spreadsheet never runs the name as a formula); remove one ' from the start of a name when reading it back. Folder paths always begin with / and never get a '.</translation>
    </message>
    <message id="ruzadi-962">
      <source>無法寫入匯出檔案：</source>
      <translation>Cannot write the export file: </translation>
    </message>
    <message id="ruzadi-963">
      <source>清單已匯出至：</source>
      <translation>List exported to: </translation>
    </message>
    <message id="ruzadi-964">
      <source>程式異常終止時留下的記憶體傾印檔（core dump），名稱正好是 core</source>
      <translation>Memory dump left when a program crashed (core dump), named exactly core</translation>
    </message>
    <message id="ruzadi-970">
      <source>無法讀取設定檔（沒有讀取權限或讀取時發生錯誤）</source>
      <translation>Cannot read the settings file (no read permission, or an error while reading)</translation>
    </message>
    <message id="ruzadi-971">
      <source>不是設定檔：設定檔必須是 UTF-8 編碼、含有 [區段] 的 INI 文字檔</source>
      <translation>Not a settings file: a settings file is an INI text file in UTF-8 with [sections]</translation>
    </message>
    <message id="ruzadi-972">
      <source>是資料夾，不是設定檔</source>
      <translation>A folder, not a settings file</translation>
    </message>
    <message id="ruzadi-973">
      <source>設定檔「%1」無法讀取：%2

這次以預設的選項執行；關閉程式時不會寫入這個檔案，以免蓋掉其中的設定。</source>
      <translation>The settings file “%1” cannot be read: %2

This run uses the default options; the file is not written when the program closes, so its settings are not overwritten.</translation>
    </message>
    <message id="ruzadi-974">
      <source>%1 個資料夾無法讀取，其中的檔案沒有列出</source>
      <translation>%1 folders could not be read; their files are not listed</translation>
    </message>
    <message id="ruzadi-980">
      <source>列出原因：%1 瀏覽器的「%3」快取（設定檔 %2）</source>
      <translation>Listed because: the “%3” cache of the %1 browser (profile %2)</translation>
    </message>
    <message id="ruzadi-981">
      <source>列出原因：垃圾桶中的項目（時間為刪除的時間）</source>
      <translation>Listed because: an item in the trash (the time is when it was deleted)</translation>
    </message>
    <message id="ruzadi-982">
      <source>%1 正在執行：它的快取檔案與 Cookie 都沒有刪除，請關閉瀏覽器後再刪除一次</source>
      <translation>Still running: %1. Their cache files and cookies were not deleted; close the browser and delete again</translation>
    </message>
    <message id="ruzadi-1000">
      <source>；</source>
      <translation>; </translation>
    </message>
    <message id="ruzadi-1001">
      <source>Ruzadi 標誌</source>
      <translation>Ruzadi logo</translation>
    </message>
    <message id="ruzadi-1002">
      <source>開啟首頁 %1</source>
      <translation>Open the home page %1</translation>
    </message>
    <message id="ruzadi-1003">
      <source>寄電子郵件給 %1</source>
      <translation>Send e-mail to %1</translation>
    </message>
    <message id="ruzadi-1004">
      <source>著作權所有：Ruzadi 開發者。本程式依 GNU GPL 第 3 版或更新版本授權。</source>
      <translation>Copyright: the Ruzadi developers. This program is licensed under the GNU GPL, version 3 or later.</translation>
    </message>
    <message id="ruzadi-1010">
      <source>、</source>
      <translation>, </translation>
    </message>
    <message id="ruzadi-1011">
      <source>IE Cache </source>
      <translation>Browser cache: </translation>
    </message>
  </context>
</TS>
